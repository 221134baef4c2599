/*
 * Supplies a translated sentence under the "QObject" context; callers must fill its %1 with arg()
 * before showing it.
 */
#include "softwareupdate/InformationMessages.h"

#include <QCoreApplication>

namespace SoftwareUpdate {

QString InformationMessages::seeTroubleShootingGuide() {
    return QCoreApplication::translate("QObject", "Please download and install it manually from our site or see "
                                                  "<a href='%1'>this troubleshooting guide</a>.");
}

}  // namespace SoftwareUpdate
