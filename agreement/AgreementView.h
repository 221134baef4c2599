// The modal dialog with the agreement text and the buttons Cancel and Accept; the title bar
// offers no close control, so the user has to choose one of them (Escape counts as Cancel).
#pragma once

#include <QDialog>

class QPushButton;
class QTextEdit;

namespace Agreement {

class AgreementView : public QDialog {
    Q_OBJECT
public:
    AgreementView(const QString& path, QWidget* parent = nullptr);

    QTextEdit* textView() const { return text_; }
    QPushButton* acceptButton() const { return accept_; }
    QPushButton* cancelButton() const { return cancel_; }

protected slots:
    void buttonClicked();

private:
    QTextEdit* text_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* accept_ = nullptr;
};

}  // namespace Agreement
