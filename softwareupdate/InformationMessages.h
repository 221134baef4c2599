// Texts the update windows share.
#pragma once

#include <QString>

namespace SoftwareUpdate {

class InformationMessages {
public:
    // Asks the user to install by hand; %1 is left for the troubleshooting article's address.
    static QString seeTroubleShootingGuide();
};

}  // namespace SoftwareUpdate
