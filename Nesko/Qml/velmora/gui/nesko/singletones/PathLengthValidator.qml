// Checks a chosen folder path against the limits of a settings view model and asks the user through
// the message box when the path is too long or longer than recommended.
pragma Singleton
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko.singletones 1.0 as NeskoSingletons

QtObject {
    function validate(settingsViewModel, path, onAccepted, onRejected) {
        const dialog = NeskoSingletons.MessageDialog
        const reject = function() { if (typeof onRejected === "function") onRejected() }
        if (dialog.opened)
            return
        if (!settingsViewModel || !path) {
            reject()
            return
        }
        // Characters as a reader counts them: a character beyond the 16-bit range (an emoji, a
        // rarer CJK ideograph) is two units of the string but one character.
        let length = 0
        for (const character of String(path))
            ++length
        if (length > settingsViewModel.maxPathLength) {
            dialog.iconType = 5
            dialog.title = qsTr("File path is too long")
            dialog.text = qsTr("Please select a folder with a shorter path.")
            dialog.buttons = [{ text: qsTr("OK"), type: Gui.MessageDialog.AcceptButton, callback: reject }]
            dialog.openDialog()
            return
        }
        if (length > settingsViewModel.recommendedPathLength) {
            if (settingsViewModel.askPathLengthWarning !== undefined && !settingsViewModel.askPathLengthWarning) {
                onAccepted(path)
                return
            }
            const messageViewModel = settingsViewModel.messageDialogViewModel
            const rememberChoice = function() {
                if (messageViewModel && messageViewModel.dontAskAgain)
                    settingsViewModel.askPathLengthWarning = false
            }
            dialog.iconType = 5
            dialog.title = qsTr("File name length")
            dialog.text = qsTr("Current folder's file path is over %n character(s), so file names may be reduced. Pick a folder with a shorter path to avoid the reduction.",
                               "", settingsViewModel.recommendedPathLength)
            if (messageViewModel)
                dialog.viewModel = messageViewModel
            dialog.buttons = [
                { text: qsTr("OK"), type: Gui.MessageDialog.AcceptButton,
                  callback: function() { rememberChoice(); onAccepted(path) } },
                { text: qsTr("Cancel"), type: Gui.MessageDialog.RejectButton,
                  callback: function() { rememberChoice(); reject() } }
            ]
            dialog.openDialog()
            return
        }
        onAccepted(path)
    }
}
