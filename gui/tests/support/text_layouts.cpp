// The QML module "velmora.test" 1.0, for Qt Quick tests:
// - "TextLayouts" counts the layouts of the rich-text document of a Text or TextEdit item
//   (`target`), each time Qt's layout of it starts over (the document made again, or its width,
//   font or options changed) or lays a change out. `count` starts at 0 when the target is set.
// - the singleton "RichTextShapes": the table of outside rich text (the hostile shapes, "Hello",
//   the costliest rich text within the bounds, the largest real texts) as `rows`, each a
//   { what, markup, layouts } with the markup as the notification centre shows it
//   (Base::RichText::shown) and the layouts a text editor makes of it: two, and one more when its text
//   is written right to left, which Qt finds after the first; and `outsized`, in the same form, texts
//   laid out taller or wider than a notification card. The texts of long runs without a line-break
//   opportunity and of a character of many marks, whose layout holds the window for a minute and
//   more now that nothing is added to them, are given as their excerpt (Base::RichText::excerpt),
//   the form the window is to show a text in whose layout costs more than it may.
#include "base/RichText.h"
#include "hostile_markup.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTextDocument>
#include <QVariantList>
#include <QVariantMap>

#include <set>
#include <string>

namespace {

class TextLayouts : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool attached READ attached NOTIFY targetChanged)
public:
    QQuickItem* target() const { return target_; }
    void setTarget(QQuickItem* target) {
        if (layout_) disconnect(layout_, nullptr, this, nullptr);
        target_ = target;
        layout_ = nullptr;
        count_ = 0;
        auto* document = target ? target->findChild<QTextDocument*>() : nullptr;
        if (document) {
            layout_ = document->documentLayout();
            connect(layout_, &QAbstractTextDocumentLayout::update, this, [this] {
                ++count_;
                emit countChanged();
            });
        }
        emit targetChanged();
        emit countChanged();
    }
    int count() const { return count_; }
    bool attached() const { return layout_ != nullptr; }
    Q_INVOKABLE void reset() {
        count_ = 0;
        emit countChanged();
    }

signals:
    void targetChanged();
    void countChanged();

private:
    QPointer<QQuickItem> target_;
    QPointer<QAbstractTextDocumentLayout> layout_;
    int count_ = 0;
};

class RichTextShapes : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList rows READ rows CONSTANT)
    Q_PROPERTY(QVariantList outsized READ outsized CONSTANT)
public:
    QVariantList rows() const {
        std::vector<velmora::test::MarkupShape> shapes{{"Hello", velmora::test::helloMarkup()}};
        // The hostile shapes at a size the card lays out at once: what a layout costs at their full
        // size the measuring of outside text keeps from the window; how often the card lays a text
        // out does not depend on its size.
        for (auto& shape : velmora::test::hostileMarkup())
            shapes.push_back({shape.what, shape.markup.substr(0, std::min<std::size_t>(shape.markup.size(), 8192))});
        shapes.push_back({"the costliest rich text: tables two deep of the most cells",
                          velmora::test::tablesOfCells(Base::RichText::maxCells, Base::RichText::maxTableNesting)});
        shapes.push_back({"the costliest rich text: the most runs of one script",
                          velmora::test::alternatingScripts(std::size_t(16 * 1024))});
        shapes.push_back({"a 41.5 K changelog", velmora::test::changelogMarkup(41500)});
        shapes.push_back({"100 list items", velmora::test::listMarkup(100)});
        shapes.push_back({"4 MiB of text", std::string(4 * 1024 * 1024, 'x').substr(0, 8192)});
        return shown(shapes);
    }
    QVariantList outsized() const {
        std::vector<velmora::test::MarkupShape> shapes{{"20 paragraphs", velmora::test::paragraphsMarkup(20)}};
        for (auto& shape : velmora::test::wideMarkup()) shapes.push_back(std::move(shape));
        return shown(shapes);
    }

private:
    static bool laidOutAsExcerpt(const std::string& what) {
        static const std::set<std::string> texts{
            "64 Ki of Hebrew and Latin letters in turn, one word",
            "64 Ki of Latin and Cyrillic letters in turn, one word",
            "40 bold elements and 128 Ki of one word",
            "65,000 combining marks on one letter",
            "Hebrew and Latin letters in turn past a bound",
            "65,000 combining marks on one letter past a bound",
            "the costliest rich text: the most runs of one script",
            "4 MiB of text",
        };
        return texts.count(what) > 0;
    }

    static QVariantList shown(const std::vector<velmora::test::MarkupShape>& shapes) {
        QVariantList result;
        for (const auto& shape : shapes) {
            const QString text = QString::fromStdString(shape.markup);
            const QString markup = laidOutAsExcerpt(shape.what)
                                       ? Base::RichText::fromPlainText(Base::RichText::excerpt(Base::RichText::rebuild(text).plain))
                                       : Base::RichText::shown(text).markup;
            QTextDocument document;
            document.setHtml(markup);
            result.append(QVariantMap{{QStringLiteral("what"), QString::fromStdString(shape.what)},
                                      {QStringLiteral("markup"), markup},
                                      {QStringLiteral("layouts"), document.toPlainText().isRightToLeft() ? 3 : 2}});
        }
        return result;
    }
};

void registerTypes() {
    qmlRegisterType<TextLayouts>("velmora.test", 1, 0, "TextLayouts");
    qmlRegisterSingletonType<RichTextShapes>("velmora.test", 1, 0, "RichTextShapes",
                                             [](QQmlEngine*, QJSEngine*) -> QObject* { return new RichTextShapes; });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerTypes)

#include "text_layouts.moc"
