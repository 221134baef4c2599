/*
 * Runs a child program and hands back its standard output by line: waitForLine() collects lines
 * and searches them, while quit() asks over standard input first and falls back to kill(), which
 * the destructor also uses.
 */
#include "child_process.h"

#include <QDeadlineTimer>

namespace base_test {

ChildProcess::ChildProcess(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment)
    : process_(std::make_unique<QProcess>()) {
    process_->setProcessEnvironment(environment);
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(program, arguments);
    process_->waitForStarted(10000);
}

ChildProcess::~ChildProcess() { kill(); }

QString ChildProcess::waitForLine(const QString& prefix, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (process_->canReadLine()) lines_ << QString::fromUtf8(process_->readLine()).chopped(1);
        while (consumed_ < lines_.size()) {
            // A line that does not match is passed over for good: a later call with its prefix
            // will not find it, though lines() still holds it.
            const QString line = lines_.at(consumed_++);
            if (line.startsWith(prefix)) return line;
        }
        if (deadline.hasExpired()) return {};
        if (!process_->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
            // Output can still be buffered after the child ends, so give up only once no whole
            // line is left.
            if (process_->state() == QProcess::NotRunning && !process_->canReadLine()) return {};
        }
    }
}

void ChildProcess::quit() {
    if (process_->state() == QProcess::NotRunning) return;
    process_->write("quit\n");
    if (!process_->waitForFinished(10000)) kill();
}

void ChildProcess::kill() {
    if (process_->state() == QProcess::NotRunning) return;
    process_->kill();
    process_->waitForFinished(10000);
}

}  // namespace base_test
