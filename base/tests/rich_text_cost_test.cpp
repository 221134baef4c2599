// What the rebuild of outside rich text costs grows with the length of the markup alone, whatever
// the markup holds: for each family of texts the probe rebuilds (support/rich_text_cost_probe.cpp),
// the work of the rebuild at 16 Ki, 64 Ki and 256 Ki characters grows at most five times for four
// times the input. The work is counted in instructions, by callgrind: the processor time of the
// same rebuilds, beside a machine busy with other work, grew past five times now and then where
// the instructions grew four times, as the larger texts lost the processor's caches to the others.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <vector>

namespace {

// The instructions of each rebuild the probe dumped, by family and length, in the order dumped.
struct Counted {
    std::vector<QString> families;
    std::map<QString, std::map<qsizetype, qint64>> instructions;
};

Counted readDumps(const QDir& folder) {
    Counted counted;
    // "cost.1", "cost.2", ...: one for each dump, numbered in the order dumped.
    std::map<int, QString> dumps;
    for (const QString& name : folder.entryList({QStringLiteral("cost.*")}, QDir::Files))
        dumps[name.mid(5).toInt()] = name;
    for (const auto& [number, name] : dumps) {
        QFile dump(folder.filePath(name));
        if (!dump.open(QIODevice::ReadOnly)) continue;
        QString trigger;
        qint64 totals = -1;
        while (!dump.atEnd()) {
            const QByteArray line = dump.readLine().trimmed();
            if (line.startsWith("desc: Trigger: Client Request: "))
                trigger = QString::fromUtf8(line.mid(int(qstrlen("desc: Trigger: Client Request: "))));
            else if (line.startsWith("totals: "))
                totals = line.mid(8).toLongLong();
        }
        const qsizetype bar = trigger.lastIndexOf(u'|');
        if (bar < 0 || totals < 0) continue;
        const QString family = trigger.left(bar);
        if (!counted.instructions.count(family)) counted.families.push_back(family);
        counted.instructions[family][trigger.mid(bar + 1).toLongLong()] = totals;
    }
    return counted;
}

TEST(RichTextCost, GrowsWithTheLengthAlone) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess valgrind;
    valgrind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    valgrind.start(QStringLiteral("valgrind"),
                   {QStringLiteral("-q"), QStringLiteral("--tool=callgrind"), QStringLiteral("--collect-atstart=no"),
                    QStringLiteral("--callgrind-out-file=") + QDir(folder.path()).filePath(QStringLiteral("cost")),
                    QStringLiteral(RICH_TEXT_COST_PROBE)});
    ASSERT_TRUE(valgrind.waitForStarted()) << "valgrind: " << valgrind.errorString().toStdString();
    ASSERT_TRUE(valgrind.waitForFinished(540 * 1000));
    ASSERT_EQ(valgrind.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(valgrind.exitCode(), 0);
    const Counted counted = readDumps(QDir(folder.path()));
    ASSERT_GE(counted.families.size(), 30u);
    const qsizetype lengths[] = {16 * 1024, 64 * 1024, 256 * 1024};
    std::printf("%-62s %10s %10s %10s\n", "rebuild, millions of instructions", "16 Ki", "64 Ki", "256 Ki");
    for (const QString& family : counted.families) {
        SCOPED_TRACE(family.toStdString());
        const std::map<qsizetype, qint64>& byLength = counted.instructions.at(family);
        qint64 instructions[3] = {};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(byLength.count(lengths[i])) << lengths[i] << " characters not counted";
            instructions[i] = byLength.at(lengths[i]);
            if (i > 0) {
                EXPECT_LE(instructions[i], 5 * instructions[i - 1])
                    << lengths[i] << " characters took " << instructions[i] << " instructions, " << lengths[i - 1] << " took "
                    << instructions[i - 1];
            }
        }
        std::printf("%-62s %10.2f %10.2f %10.2f\n", qPrintable(family), double(instructions[0]) / 1e6,
                    double(instructions[1]) / 1e6, double(instructions[2]) / 1e6);
    }
}

}  // namespace
