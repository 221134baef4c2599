// The window's menus in every language the application ships: the application is started under
// the offscreen platform with "-l <language>" for each of its catalogues, and a probe loaded into it
// opens each menu of the menu bar with a click and reports, once the menu is drawn, its width and
// the advance of every text its entries show. Each menu is as wide as its widest entry's text plus
// shortcut, or takes its maximum of 400 pixels; below that maximum no entry is elided and a
// shortcut is drawn apart from its text. The English menus show the shortcuts of their standard
// keys, and no run's log has a warning about them.
#include "application_home.h"
#include "child_process.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The languages of the application's own catalogue, which are the languages it offers.
QStringList applicationLanguages() {
    QStringList languages;
    const QString prefix = QStringLiteral("zeltoImageCompressor_");
    for (const QString& file : QDir(QStringLiteral(VELMORA_I18N_DIR)).entryList({prefix + QStringLiteral("*.ts")}))
        languages << file.mid(prefix.size()).chopped(3);
    return languages;
}

struct Entry {
    QString text;  // the entry's text, and with its shortcut when it shows one
    double textWidth = 0;
    bool elided = false;
    double gap = -1;  // the space between its text and its shortcut; -1 without a shortcut
};

struct Menu {
    QString title;
    double width = 0;
    double padding = 0;
    QList<Entry> entries;
};

class MenuWidthTest : public i18n_test::ApplicationHome {
protected:
    QString probe() const override { return QStringLiteral(MENU_WIDTH_PROBE); }

    // The menus as the probe measured them in the application started in `language`.
    QList<Menu> menusIn(const QString& language) {
        base_test::ChildProcess app(QStringLiteral(APPLICATION), {QStringLiteral("-l"), language}, environment_);
        const bool done = !app.waitForLine(QStringLiteral("probe: done"), 90000).isEmpty();
        EXPECT_TRUE(done) << "the probe did not finish under -l " << language.toStdString() << ": "
                          << app.lines().join(u'\n').toStdString();
        EXPECT_TRUE(app.waitForFinished(30000));
        QList<Menu> menus;
        for (const QString& line : app.lines()) {
            EXPECT_FALSE(line.startsWith(QLatin1String("probe: failed"))) << line.toStdString();
            const QStringList fields = line.mid(line.indexOf(u' ', 7) + 1).split(u'\t');
            if (line.startsWith(QLatin1String("probe: menu ")) && fields.size() == 3) {
                menus.append({fields[0], fields[1].toDouble(), fields[2].toDouble(), {}});
            } else if (line.startsWith(QLatin1String("probe: entry ")) && fields.size() == 6 && !menus.isEmpty()
                       && menus.last().title == fields[0]) {
                menus.last().entries.append(
                    {fields[5], fields[2].toDouble(), fields[3] == QLatin1String("1"), fields[4].toDouble()});
            }
        }
        return menus;
    }

    // The application's log files, joined.
    QString logs() const {
        QString text;
        QDirIterator it(home_.path() + QStringLiteral("/data"), {QStringLiteral("*.log")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
        }
        return text;
    }
};

TEST_F(MenuWidthTest, EveryMenuInEveryLanguageShowsItsEntriesWhole) {
    constexpr double kMaximum = 400;
    const QStringList languages = applicationLanguages();
    ASSERT_TRUE(languages.contains(QStringLiteral("en")) && languages.size() > 1) << languages.join(u' ').toStdString();
    for (const QString& language : languages) {
        SCOPED_TRACE(language.toStdString());
        const QList<Menu> menus = menusIn(language);
        ASSERT_EQ(menus.size(), 4) << "the menu bar holds File, Edit, Tools and Help";
        if (language == QLatin1String("en")) {
            // Each standard key's first binding here, Paste's of several among them (Quit and
            // Preferences have none on this platform).
            QStringList shown;
            for (const Menu& menu : menus)
                for (const Entry& entry : menu.entries) shown << entry.text;
            for (const char* entry : {"Compress Images... + Ctrl+O", "Paste Images + Ctrl+V", "Quit", "Help Center + F1"})
                EXPECT_TRUE(shown.contains(QLatin1String(entry))) << entry << " is not among: " << shown.join(u'|').toStdString();
        }
        for (const Menu& menu : menus) {
            SCOPED_TRACE(menu.title.toStdString());
            ASSERT_FALSE(menu.entries.isEmpty());
            const Entry* widest = &menu.entries.first();
            for (const Entry& entry : menu.entries)
                if (entry.textWidth > widest->textWidth) widest = &entry;
            // The menu's own padding aside, it is as wide as the widest entry's texts or at its maximum.
            const double content = menu.width - menu.padding;
            EXPECT_LE(content, kMaximum);
            EXPECT_GE(content, std::min(widest->textWidth, kMaximum))
                << "\"" << widest->text.toStdString() << "\" needs " << widest->textWidth << " pixels";
            // Below its maximum nothing in it is cut, and no shortcut touches its text.
            if (content < kMaximum) {
                for (const Entry& entry : menu.entries) {
                    EXPECT_FALSE(entry.elided) << "\"" << entry.text.toStdString() << "\" is cut in a menu "
                                               << menu.width << " pixels wide";
                    if (entry.gap >= 0) {
                        EXPECT_GE(entry.gap, 4) << "\"" << entry.text.toStdString() << "\": the shortcut is drawn "
                                                << entry.gap << " pixels after the text";
                    }
                }
            }
        }
    }
    const QString log = logs();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_FALSE(log.contains(QLatin1String("Only binding to one of multiple key bindings")))
        << "the menus' shortcuts warned in the log";
}

}  // namespace
