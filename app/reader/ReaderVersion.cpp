// The version of the records between the application and its reader, and the reader program's name
// that carries it, as the build sets them for the program they are linked into.
#include "app/reader/ReaderRequests.h"

namespace PictureReader {

const std::uint32_t recordVersion = PICTURE_READER_VERSION;
const char programName[] = PICTURE_READER_NAME;
const char programBaseName[] = PICTURE_READER_BASE_NAME;

}  // namespace PictureReader
