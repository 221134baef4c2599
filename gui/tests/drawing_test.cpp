// What the controls draw with by the processor, so that either renderer shows it: which OpenGL
// renderers are taken for rasterisers on the processor, coloured pictures (the provider behind
// RecoloredImages), the shadow of a rounded rectangle, the frost's blur and pictures cut to
// rounded rectangles, among them one loaded over HTTP from a server of the test's own.
#include "gui/qml/Frost.h"
#include "gui/qml/RecoloredImages.h"
#include "gui/qml/RoundedPicture.h"
#include "gui/qml/SceneGraph.h"
#include "gui/qml/Shadow.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>

using Gui::Qml::Frost;
using Gui::Qml::RecoloredImageProvider;
using Gui::Qml::RecoloredImages;
using Gui::Qml::RoundedPicture;
using Gui::Qml::Shadow;

namespace {

// A 20 x 20 picture: transparent, with a 10 x 10 square of `colour` at half opacity in its middle.
QImage glyph(const QColor& colour, int side = 20) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QColor half = colour;
    half.setAlphaF(0.5);
    painter.fillRect(QRect(side / 4, side / 4, side / 2, side / 2), half);
    return image;
}

// The id the provider is asked for, as Qt Quick passes it: the address after "image://recolored/".
QString idOf(const QUrl& address) { return address.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1); }

float alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) / 255.f; }

}  // namespace

TEST(SceneGraph, RenderersDrawnByTheProcessor) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"SVGA3D; build: RELEASE;  LLVM;", false},
        {"", false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Gui::Qml::SceneGraph::isSoftwareRasteriser(row.renderer), row.software) << row.renderer;
}

// A renderer the environment names is the windows' and is not tried: only the software backend (by
// either of its names) draws without a graphics API, and a backend named wins over an API named.
TEST(SceneGraph, TheEnvironmentNamesTheRenderer) {
    const struct {
        const char* backend;
        const char* api;
        bool software;
    } cases[] = {
        {"software", nullptr, true},  {"softwarecontext", nullptr, true}, {"rhi", nullptr, false},
        {nullptr, "opengl", false},   {"software", "opengl", true},       {"rhi", "vulkan", false},
    };
    const QByteArray backend = qgetenv("QT_QUICK_BACKEND");
    const QByteArray api = qgetenv("QSG_RHI_BACKEND");
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.backend ? row.backend : "-") + " " + (row.api ? row.api : "-"));
        for (const auto& [variable, value] : {std::pair{"QT_QUICK_BACKEND", row.backend}, std::pair{"QSG_RHI_BACKEND", row.api}}) {
            if (value)
                qputenv(variable, value);
            else
                qunsetenv(variable);
        }
        const Gui::Qml::SceneGraph::Choice choice = Gui::Qml::SceneGraph::chooseRenderer();
        EXPECT_EQ(choice.software, row.software);
        EXPECT_TRUE(choice.why.contains(QLatin1String("names the renderer"))) << choice.why.toStdString();
    }
    for (const auto& [variable, value] : {std::pair{"QT_QUICK_BACKEND", backend}, std::pair{"QSG_RHI_BACKEND", api}}) {
        if (value.isNull())
            qunsetenv(variable);
        else
            qputenv(variable, value);
    }
}

class RecoloredPictures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(glyph(Qt::black).save(folder.filePath(QStringLiteral("plain.png"))));
        // A name with characters that mean something in an address, and its twin for screens of
        // twice the density, filled to its corners to tell which one was read.
        ASSERT_TRUE(glyph(Qt::black).save(folder.filePath(QStringLiteral("ä #50% icon.png"))));
        QImage twin(40, 40, QImage::Format_ARGB32);
        twin.fill(QColor(0, 0, 0, 128));
        ASSERT_TRUE(twin.save(folder.filePath(QStringLiteral("ä #50% icon@2x.png"))));
    }
    QImage request(const QUrl& address, const QSize& requested = QSize(), QSize* size = nullptr) {
        return provider.requestImage(idOf(address), size, requested);
    }
    QUrl file(const QString& name) const { return QUrl::fromLocalFile(folder.filePath(name)); }

    QTemporaryDir folder;
    RecoloredImageProvider provider;
    RecoloredImages images{nullptr};
};

TEST_F(RecoloredPictures, TheShapeTakesTheColourAndKeepsItsAlpha) {
    QSize size;
    const QImage image = request(images.url(QColor(0x33, 0x66, 0x99), file(QStringLiteral("plain.png"))), {}, &size);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(size, QSize(20, 20));
    const QColor middle = QColor::fromRgba(image.convertToFormat(QImage::Format_ARGB32).pixel(10, 10));
    // At half alpha a channel is kept to within one step.
    EXPECT_NEAR(middle.red(), 0x33, 1);
    EXPECT_NEAR(middle.green(), 0x66, 1);
    EXPECT_NEAR(middle.blue(), 0x99, 1);
    EXPECT_NEAR(middle.alphaF(), 0.5, 0.01);
    EXPECT_EQ(alphaAt(image, 1, 1), 0.f) << "what was transparent stays transparent";
}

TEST_F(RecoloredPictures, TheColoursAlphaIsLeftToTheItem) {
    // The item shows the picture at the colour's alpha: the picture itself keeps the shape's.
    const QImage image = request(images.url(QColor(255, 0, 0, 64), file(QStringLiteral("plain.png"))));
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(alphaAt(image, 10, 10), 0.5, 0.01);
}

TEST_F(RecoloredPictures, TheScreensTwinAndTheRequestedSize) {
    const QUrl source = file(QStringLiteral("ä #50% icon.png"));
    const struct {
        qreal ratio;
        QSize requested;
        QSize expected;
        bool twin;
    } cases[] = {
        {1, {}, {20, 20}, false},
        {2, {}, {40, 40}, true},
        {1.5, {}, {40, 40}, true},
        {2, {40, 40}, {40, 40}, true},
        {1, {10, 0}, {10, 10}, false},
        {1, {0, 30}, {30, 30}, false},
        {1, {40, 10}, {10, 10}, false},
    };
    for (const auto& row : cases) {
        const QImage image = request(images.url(Qt::white, source, row.ratio), row.requested);
        ASSERT_FALSE(image.isNull()) << row.ratio;
        EXPECT_EQ(image.size(), row.expected) << row.ratio << " " << row.requested.width() << "x" << row.requested.height();
        // The twin is filled to its corners, the plain picture only in its middle.
        EXPECT_EQ(alphaAt(image, 0, 0) > 0, row.twin) << row.ratio;
        EXPECT_GT(qRed(image.pixel(image.width() / 2, image.height() / 2)), 0) << "coloured white";
    }
}

TEST_F(RecoloredPictures, AddressesThatAreNoLocalPictureGiveNone) {
    const QUrl cases[] = {
        QUrl(QStringLiteral("https://example.org/icon.png")),
        QUrl(QStringLiteral("image://thumbnailProvider/1")),
        file(QStringLiteral("missing.png")),
        QUrl(),
    };
    for (const QUrl& source : cases)
        EXPECT_TRUE(request(images.url(Qt::red, source.isEmpty() ? QUrl(QStringLiteral("qrc:/none.png")) : source)).isNull())
            << source.toString().toStdString();
    EXPECT_TRUE(images.url(Qt::red, QUrl()).isEmpty());
    // Ids not made by RecoloredImages.
    for (const char* id : {"", "ff000000", "ff000000/1", "zz/1/qrc%3A%2Fx.png", "ff000000/x/qrc%3A%2Fx.png"})
        EXPECT_TRUE(provider.requestImage(QString::fromLatin1(id), nullptr, QSize()).isNull()) << id;
}

TEST(Shadows, ARectanglesShadowFallsOffOverTheRadius) {
    Shadow::Look look;
    look.color = QColor(0, 0, 0, 128);
    look.radius = 5;
    const QImage image = Shadow::paint(QSizeF(60, 30), look, 1);
    const int edge = Shadow::margin(look, 1);
    ASSERT_EQ(image.size(), QSize(60 + 2 * edge, 30 + 2 * edge));
    const int middleY = edge + 15;
    // Under the middle of the rectangle the colour's whole alpha; beyond the radius nothing.
    EXPECT_NEAR(alphaAt(image, edge + 30, middleY), 128 / 255.f, 0.01);
    EXPECT_EQ(alphaAt(image, 0, middleY), 0.f);
    // About half across the edge (the pixels either side of it), falling off outwards, the same
    // on both sides.
    EXPECT_NEAR((alphaAt(image, edge, middleY) + alphaAt(image, edge - 1, middleY)) / 2, 64 / 255.f, 0.02);
    float previous = 1;
    for (int x = edge - 1; x >= 0; --x) {
        const float alpha = alphaAt(image, x, middleY);
        EXPECT_LE(alpha, previous) << x;
        EXPECT_NEAR(alpha, alphaAt(image, image.width() - 1 - x, middleY), 0.01) << x;
        previous = alpha;
    }
}

TEST(Shadows, ScreenDensityCornersAndOutlines) {
    Shadow::Look look;
    look.color = Qt::black;
    look.radius = 4;
    // Twice the density: twice the pixels and twice the reach.
    const QImage dense = Shadow::paint(QSizeF(20, 20), look, 2);
    EXPECT_EQ(dense.width(), 40 + 2 * Shadow::margin(look, 2));
    EXPECT_EQ(Shadow::margin(look, 2), 2 * Shadow::margin(look, 1) - 1);

    // A rounded corner casts less than a square one just off the corner.
    const int edge = Shadow::margin(look, 1);
    const QImage square = Shadow::paint(QSizeF(40, 40), look, 1);
    look.cornerRadius = 12;
    const QImage rounded = Shadow::paint(QSizeF(40, 40), look, 1);
    EXPECT_LT(alphaAt(rounded, edge + 1, edge + 1), alphaAt(square, edge + 1, edge + 1) - 0.1f);

    // An outline casts nothing in its middle and less outside than the filled shape.
    look.cornerRadius = 0;
    look.borderWidth = 1;
    const QImage outline = Shadow::paint(QSizeF(40, 40), look, 1);
    EXPECT_LT(alphaAt(outline, edge + 20, edge + 20), 0.01f);
    EXPECT_LT(alphaAt(outline, edge - 2, edge + 20), alphaAt(square, edge - 2, edge + 20));
    EXPECT_GT(alphaAt(outline, edge - 2, edge + 20), 0.f);

    // No blur: the shape itself.
    look.borderWidth = 0;
    look.radius = 0;
    const QImage crisp = Shadow::paint(QSizeF(10, 10), look, 1);
    EXPECT_EQ(alphaAt(crisp, 0, 6), 0.f);
    EXPECT_EQ(alphaAt(crisp, 1, 6), 1.f);
    EXPECT_TRUE(Shadow::paint(QSizeF(0, 10), look, 1).isNull());
}

// A long card's shadow is drawn from a picture of a short one: put together from its patches it
// is the shadow of the whole rectangle, and the picture does not grow with the card.
TEST(Shadows, ALongRectanglesShadowIsStretchedFromAShortOne) {
    struct Case {
        const char* name;
        QSizeF size;
        qreal radius, cornerRadius, borderWidth, ratio;
    };
    const Case cases[] = {
        {"small: painted whole", {30, 20}, 5, 2, 0, 1},
        {"wide", {300, 40}, 6, 8, 0, 1},
        {"tall, rounded", {60, 500}, 8, 12, 0, 1},
        {"both long, denser screen", {240, 330}, 5, 4, 0, 2},
        {"an outline", {200, 260}, 8, 6, 1, 1},
        {"no blur", {120, 90}, 0, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shadow::Look look;
        look.color = QColor(0, 0, 0, 200);
        look.radius = c.radius;
        look.cornerRadius = c.cornerRadius;
        look.borderWidth = c.borderWidth;
        const QImage whole = Shadow::paint(c.size, look, c.ratio);
        const Shadow::Patches layout = Shadow::patches(c.size, look, c.ratio);
        const QImage picture = Shadow::paint(layout.painted, look, c.ratio);
        QImage joined(whole.size(), QImage::Format_ARGB32_Premultiplied);
        joined.fill(Qt::transparent);
        {
            QPainter painter(&joined);
            QImage source = picture;
            source.setDevicePixelRatio(1);
            for (const Shadow::Patch& patch : layout.patches) {
                const QRectF target(patch.target.topLeft() * c.ratio, patch.target.size() * c.ratio);
                painter.drawImage(target, source, patch.source);
            }
        }
        int worst = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                worst = std::max(worst, std::abs(qAlpha(whole.pixel(x, y)) - qAlpha(joined.pixel(x, y))));
        EXPECT_LE(worst, 1);
    }

    // A card of 200,000 pixels: a picture of a few dozen, its patches reaching its whole length.
    Shadow::Look look;
    look.radius = 8;
    look.cornerRadius = 4;
    const Shadow::Patches layout = Shadow::patches(QSizeF(320, 200000), look, 2);
    EXPECT_LE(layout.painted.width(), 40);
    EXPECT_LE(layout.painted.height(), 40);
    const qreal edge = Shadow::margin(look, 2) / 2.0;
    EXPECT_DOUBLE_EQ(layout.patches.back().target.bottom(), 200000 + 2 * edge);
    EXPECT_DOUBLE_EQ(layout.patches.back().target.right(), 320 + 2 * edge);
}

TEST(FrostBlur, SpreadsAnEdgeAndKeepsAFlatPicture) {
    QImage flat(40, 30, QImage::Format_ARGB32_Premultiplied);
    flat.fill(QColor(40, 80, 120));
    const QImage blurredFlat = Frost::blurred(flat, 20);
    for (const QPoint point : {QPoint(0, 0), QPoint(39, 29), QPoint(20, 15)})
        EXPECT_EQ(blurredFlat.pixel(point), flat.pixel(point)) << point.x() << "," << point.y();

    // Black left half, white right half: a blur of radius 10 turns the edge into a ramp about
    // that wide, grey in the middle, the far ends untouched.
    QImage step(60, 10, QImage::Format_ARGB32_Premultiplied);
    step.fill(Qt::white);
    QPainter(&step).fillRect(QRect(0, 0, 30, 10), Qt::black);
    const QImage ramp = Frost::blurred(step, 10);
    EXPECT_NEAR(qRed(ramp.pixel(30, 5)), 128, 30);
    EXPECT_EQ(qRed(ramp.pixel(0, 5)), 0);
    EXPECT_EQ(qRed(ramp.pixel(59, 5)), 255);
    EXPECT_GT(qRed(ramp.pixel(24, 5)), 0);
    EXPECT_LT(qRed(ramp.pixel(36, 5)), 255);
    for (int x = 1; x < 60; ++x)
        EXPECT_GE(qRed(ramp.pixel(x, 5)), qRed(ramp.pixel(x - 1, 5))) << x;
    EXPECT_EQ(Frost::blurred(step, 0).pixel(29, 5), step.pixel(29, 5));
}

TEST(RoundedPictures, CornersAreCutAndTheRestKept) {
    QImage shot(40, 20, QImage::Format_ARGB32_Premultiplied);
    shot.fill(QColor(200, 0, 0));
    const struct {
        const char* name;
        QSize size;
        qreal radius;
        QPoint cut;   // transparent
        QPoint kept;  // the picture's own pixel
    } cases[] = {
        {"corners of 6", {40, 20}, 6, {0, 0}, {6, 1}},
        {"no corners", {40, 20}, 0, {-1, -1}, {0, 0}},
        // Beyond half the shorter side the ends are half circles.
        {"corners past half the side", {40, 20}, 50, {1, 1}, {20, 0}},
        // A picture taken at another size (a screen of twice the density) is scaled to fit.
        {"scaled twice", {80, 40}, 12, {78, 38}, {79, 20}},
    };
    for (const auto& row : cases) {
        const QImage picture = RoundedPicture::cut(shot, row.size, row.radius);
        ASSERT_EQ(picture.size(), row.size) << row.name;
        if (row.cut.x() >= 0) {
            EXPECT_EQ(qAlpha(picture.pixel(row.cut)), 0) << row.name;
        }
        EXPECT_EQ(picture.pixel(row.kept), shot.pixel(0, 0)) << row.name;
        EXPECT_EQ(picture.pixel(row.size.width() / 2, row.size.height() / 2), shot.pixel(0, 0)) << row.name;
        // Every corner alike.
        const int w = row.size.width() - 1, h = row.size.height() - 1;
        EXPECT_EQ(picture.pixel(0, 0), picture.pixel(w, 0)) << row.name;
        EXPECT_EQ(picture.pixel(0, 0), picture.pixel(0, h)) << row.name;
        EXPECT_EQ(picture.pixel(0, 0), picture.pixel(w, h)) << row.name;
    }
    EXPECT_TRUE(RoundedPicture::cut(QImage(), {10, 10}, 2).isNull());
    EXPECT_TRUE(RoundedPicture::cut(shot, {0, 10}, 2).isNull());
}

// A picture that an Image loads over HTTP, from a server of the test's own on 127.0.0.1, shows cut
// to a circle in a window drawn by the software renderer: the cut is made from what the image
// loaded, wherever it came from.
TEST(RoundedPictures, APictureLoadedFromTheNetworkShowsCut) {
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "PNG"));

    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    int served = 0;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                QByteArray request = socket->property("request").toByteArray() + socket->readAll();
                socket->setProperty("request", request);
                if (!request.contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                              QByteArray::number(png.size()) + "\r\nConnection: close\r\n\r\n" + png);
                socket->disconnectFromHost();
                ++served;
            });
        }
    });

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile scene(folder.filePath(QStringLiteral("scene.qml")));
    ASSERT_TRUE(scene.open(QIODevice::WriteOnly));
    scene.write(QStringLiteral("import QtQuick\n"
                               "import velmora.gui 1.0 as Gui\n"
                               "Rectangle {\n"
                               "    width: 60; height: 60; color: \"white\"\n"
                               "    Gui.RoundedClip {\n"
                               "        x: 10; y: 10; width: 40; height: 40; radius: 20\n"
                               "        Image { anchors.fill: parent; source: \"http://127.0.0.1:%1/red.png\" }\n"
                               "    }\n"
                               "}\n")
                    .arg(server.serverPort())
                    .toUtf8());
    scene.close();

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/gui/qml"));
    view.setSource(QUrl::fromLocalFile(scene.fileName()));
    ASSERT_EQ(view.status(), QQuickView::Ready) << qPrintable(view.errors().isEmpty() ? QString() : view.errors().first().toString());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QImage shown;
    const auto cut = [&] {
        shown = view.grabWindow();
        return !shown.isNull() && shown.pixel(30, 30) == qRgb(255, 0, 0) && shown.pixel(30, 11) == qRgb(255, 0, 0) &&
               shown.pixel(12, 12) == qRgb(255, 255, 255) && shown.pixel(47, 47) == qRgb(255, 255, 255);
    };
    EXPECT_TRUE(QTest::qWaitFor(cut, 10000)) << "centre " << std::hex << shown.pixel(30, 30) << ", corner "
                                             << shown.pixel(12, 12);
    EXPECT_EQ(served, 1);
    EXPECT_EQ(view.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
}
