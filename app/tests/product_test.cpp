// The product's link table in a default build, and its types as the views reach them in QML.
#include "app/ApplicationLinks.h"
#include "app/viewmodel/MetaTypeInit.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

namespace {

TEST(Product, DefaultBuildHasNoAddresses) {
    // A build without configured hosts reaches no server of the maker.
    ZeltoImageCompressor::ApplicationLinks links;
    for (const QString& address : {links.downloadXmlUrl(), links.webHelpUrl(), links.webMessagesUrl(),
                                   links.webNewsUrl(), links.crashServerUrl(), links.crashSettingsUrl(),
                                   links.webVideoTutorial(), links.webAdvertisementUrl()})
        EXPECT_TRUE(address.isEmpty()) << address.toStdString();
}

TEST(Product, TypesRegisteredForQml) {
    const MetaTypeInit registrar;  // the application object exists: registers at once
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport velmora.application 1.0\nQtObject {\n"
                      "  property int done: MediaItemViewModel.DoneState\n"
                      "  property int warning: MediaItemViewModel.WarningState\n"
                      "  property int manual: SettingsViewModel.Manual\n}",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("done").toInt(), 2);
    EXPECT_EQ(object->property("warning").toInt(), 3);
    EXPECT_EQ(object->property("manual").toInt(), 3);
}

}  // namespace
