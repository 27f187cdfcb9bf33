// Precompiled once per build and shared by every target that uses Qt Core but no widgets: the
// standard and Qt Core headers nearly every file of the store, the formulas and the schedule rule
// include. Only headers from outside the project belong here, so editing the program's own
// headers never rebuilds it.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
