#pragma once

#include "dialogs/dialog_kit.h"

#include <QPixmap>

// The 32 x 32 pictures at the head of the record dialogs, drawn in code so they
// share one look: a meter dial, a calendar sheet, a house and a person with a
// badge, a cog wheel for the settings, with a green plus for "new" and a pencil for "edit".
namespace zx {

inline constexpr int kTitlePictureSize = kDialogHeadPictureSize;

QPixmap titlePictureNewMeter();
QPixmap titlePictureEditMeter();
QPixmap titlePictureNewReading();
QPixmap titlePictureEditReading();
QPixmap titlePictureObject();
QPixmap titlePictureSupplierContact();
QPixmap titlePictureServiceContact();
QPixmap titlePictureOwnerContact();
QPixmap titlePictureSettings();

} // namespace zx
