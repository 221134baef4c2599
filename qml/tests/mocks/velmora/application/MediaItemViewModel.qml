// Stands in for the per-file item's registration: its state, error and left-out reason numbers.
import QtQuick

QtObject {
    enum State { InitState = 0, CompressState = 1, DoneState = 2, WarningState = 3, ErrorState = 4 }
    enum Error {
        NoError = 0, InvalidInputError = 1, InvalidOutputError = 2, ImposibleConvertToPdf = 3,
        ImposibleConvertFromPdf = 4, InvalidFormatError = 5, InvalidOutputFolderError = 6, CompressError = 7,
        LosslessIsNotSupportedError = 8, FileSizeIsNotSupportedError = 9,
        TooLargeError = 10, ReaderUnavailableError = 11, PictureLeftOutError = 12
    }
    enum LeftOutReason { OutsideFolderReason = 1, NotAFileReason = 2, NotDrawnReason = 4 }
}
