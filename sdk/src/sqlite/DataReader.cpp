// The row reader over a statement's borrowed handle.
#include "velmora/sqlite/DataReader.h"

#include <algorithm>

namespace velmora::sqlite {

DataReader::DataReader(SQLiteAPI* api, sqlite3_stmt* stmt, const boost::weak_ptr<Connection>& connection)
    : api_(api), stmt_(stmt), connection_(connection) {}

DataReader::~DataReader() = default;

bool DataReader::eof() const { return eof_; }

int DataReader::count() const { return stmt_ ? api_->column_count(stmt_) : 0; }

void DataReader::next(lock_type&) {
  // A statement prepared from a text without SQL has nothing to step.
  eof_ = !stmt_ || !api_->step(stmt_);
}

void DataReader::get(lock_type&, int column, std::string& out) const {
  const char* text = nullptr;
  int size = 0;
  api_->get(stmt_, column, &text, &size);
  if (text)
    out.assign(text, static_cast<std::size_t>(size));
  else
    out.clear();
}

void DataReader::get(lock_type&, int column, int& out) const { api_->get(stmt_, column, &out); }

void DataReader::get(lock_type&, int column, long long& out) const { api_->get(stmt_, column, &out); }

bool DataReader::is_null(int column) const { return api_->is_null(stmt_, column); }

void DataReader::read_uuid(int column, boost::uuids::uuid& out) const {
  // Only a stored blob counts: a text of 16 characters would read as 16 bytes too, but a key
  // bound as a blob never finds it.
  const void* data = nullptr;
  int size = 0;
  if (api_->is_blob(stmt_, column)) api_->get(stmt_, column, &data, &size);
  if (!data || size != static_cast<int>(out.size()))
    VELMORA_THROW(std::runtime_error("sqlite: invalid object size"));
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::copy(bytes, bytes + size, out.begin());
}

}  // namespace velmora::sqlite
