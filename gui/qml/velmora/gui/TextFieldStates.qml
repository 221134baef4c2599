// Content states shared by the text fields and combo boxes of all control libraries.
import QtQuick

QtObject {
    enum ContentStates { DefaultState, LoadingState, ErrorState }
}
