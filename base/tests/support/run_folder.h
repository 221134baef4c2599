// The temporary folder of one test run. A death test in the "threadsafe" style starts the test
// program again and its child leaves by _Exit, so a folder the child made beside the parent's would
// stay behind after every run: the child makes its own inside the parent's instead, and the
// parent's removal takes both.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace velmora::test {

class RunFolder {
public:
    RunFolder() {
        static constexpr char kInherited[] = "VELMORA_TEST_RUN_FOLDER";
        const QString parent = QFile::decodeName(qgetenv(kInherited));
        if (!parent.isEmpty() && QFileInfo(parent).isDir()) {
            folder_ = std::make_unique<QTemporaryDir>(QDir(parent).filePath(QStringLiteral("child-XXXXXX")));
        } else {
            folder_ = std::make_unique<QTemporaryDir>();
            if (folder_->isValid()) qputenv(kInherited, QFile::encodeName(folder_->path()));
        }
    }

    bool isValid() const { return folder_->isValid(); }
    QString path() const { return folder_->path(); }
    QString filePath(const QString& name) const { return folder_->filePath(name); }

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

}  // namespace velmora::test
