// The application's SQLite database: opened (created when missing), proven sound by a quick
// integrity check, switched to exclusive locking with a write-ahead log, and shared with the
// storages built on it. Name/value pairs of the table "meta" are read and written here too.
#pragma once

#include <boost/shared_ptr.hpp>

#include <exception>
#include <string>

namespace velmora::sqlite {
class Connection;
}

namespace Base {

class AppDbCreationError : public std::exception {
public:
    explicit AppDbCreationError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

class ApplicationDatabase {
public:
    // Throws AppDbCreationError with the check's report when the file is not a sound database;
    // errors of opening or of the mode statements leave as the SQLite layer's exceptions.
    explicit ApplicationDatabase(const std::string& path);
    // A failure to close is logged; the handle is then closed when the last storage lets go of
    // the connection.
    virtual ~ApplicationDatabase();

    ApplicationDatabase(const ApplicationDatabase&) = delete;
    ApplicationDatabase& operator=(const ApplicationDatabase&) = delete;

    void setMetadata(const std::string& name, const std::string& value);
    // Empty when the name was never stored.
    std::string metadata(const std::string& name) const;

protected:
    boost::shared_ptr<velmora::sqlite::Connection> connection_;
};

}  // namespace Base
