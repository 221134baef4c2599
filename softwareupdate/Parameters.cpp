/*
 * Registers the updater's options with a QCommandLineParser, parses the argument list once in the
 * constructor and answers each later query from that stored result.
 */
#include "softwareupdate/Parameters.h"

namespace SoftwareUpdate {

Parameters::Parameters(const QStringList& arguments) {
    // The third argument, a non-empty value name, makes QCommandLineOption expect a value, so the
    // argument after the option is not taken for a positional one.
    for (const QString& name :
         {installParameter(), nolaunchParameter(), updatedParameter(), packageParameter(), digestParameter()})
        parser_.addOption(QCommandLineOption(name, QString(), name));
    // Options of the application itself are not ours to judge.
    (void)parser_.parse(arguments);
}

QString Parameters::installParameter() { return QStringLiteral("suinstall"); }
QString Parameters::nolaunchParameter() { return QStringLiteral("sunolaunch"); }
QString Parameters::updatedParameter() { return QStringLiteral("suupdated"); }
QString Parameters::packageParameter() { return QStringLiteral("supackage"); }
QString Parameters::digestParameter() { return QStringLiteral("sudigest"); }

bool Parameters::isInstall() const { return parser_.isSet(installParameter()); }
bool Parameters::isNoLaunch() const { return parser_.isSet(nolaunchParameter()); }
bool Parameters::isUpdated() const { return parser_.isSet(updatedParameter()); }
// An absent option also gives an empty string, so isInstall() tells whether it was there.
QString Parameters::installPath() const { return parser_.value(installParameter()); }
QString Parameters::packagePath() const { return parser_.value(packageParameter()); }
QString Parameters::packageDigest() const { return parser_.value(digestParameter()); }

}  // namespace SoftwareUpdate
