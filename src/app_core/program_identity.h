#pragma once

namespace zx {

// Names the running program to Qt: "Zaehlix", the application title of both programs. Called
// right after the application object exists.
void setProgramIdentity();

} // namespace zx
