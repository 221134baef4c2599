// A child process of a Base test started with an argument vector: its standard output is read
// line by line, and the owner's destructor ends it (by its own pid) and waits for it.
#pragma once

#include <QProcess>
#include <QStringList>

#include <memory>

namespace base_test {

class ChildProcess {
public:
    ChildProcess(const QString& program, const QStringList& arguments,
                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits for the next line of standard output that starts with the prefix; empty when none came.
    QString waitForLine(const QString& prefix, int timeoutMs = 10000);
    // The lines read so far.
    const QStringList& lines() const { return lines_; }
    // Writes "quit" and waits for the end; kills the child when it does not end.
    void quit();
    void kill();
    bool waitForFinished(int timeoutMs = 10000) { return process_->waitForFinished(timeoutMs); }
    QProcess& process() { return *process_; }

private:
    std::unique_ptr<QProcess> process_;
    QStringList lines_;
    int consumed_ = 0;
};

}  // namespace base_test
