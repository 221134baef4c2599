/*
 * Shows the agreement text and turns the user's choice into the dialog's result. The constructor
 * builds the widgets and loads the text once; both buttons then lead to one slot, which ends the
 * dialog with Accepted or Rejected.
 */
#include "agreement/AgreementView.h"

#include <QFile>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>

namespace Agreement {

AgreementView::AgreementView(const QString& path, QWidget* parent) : QDialog(parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AgreementView"));
    resize(540, 420);
    setMinimumSize(540, 300);
    setWindowTitle(tr("Agreement"));

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(20, 16, 20, 20);

    text_ = new QTextEdit(this);
    text_->setObjectName(QStringLiteral("agreementText"));
    text_->setMinimumSize(460, 160);
    text_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    text_->setTabChangesFocus(true);
    text_->setReadOnly(true);
    // The text spans all five columns. Below it, column 1 takes the spare width and pushes Cancel
    // (column 2), a fixed gap (column 3) and Accept (column 4) to the right.
    grid->addWidget(text_, 0, 0, 1, 5);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    grid->addItem(new QSpacerItem(1, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 1);
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    grid->addWidget(cancel_, 2, 2);
    grid->addItem(new QSpacerItem(12, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 2, 3);
    accept_ = new QPushButton(tr("Accept"), this);
    accept_->setObjectName(QStringLiteral("acceptButton"));
    accept_->setDefault(true);
    grid->addWidget(accept_, 2, 4);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);
    setTabOrder(text_, cancel_);
    setTabOrder(cancel_, accept_);

    connect(accept_, &QPushButton::clicked, this, &AgreementView::buttonClicked);
    connect(cancel_, &QPushButton::clicked, this, &AgreementView::buttonClicked);

    // A file that cannot be opened leaves the text empty, and the dialog still works.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        text_->setText(QString::fromUtf8(file.readAll()));

    // Changing window flags hides a visible widget, so this is done before the dialog is shown.
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint);
}

// Whatever is not the accept button counts as a rejection, including a direct call, where sender()
// is null.
void AgreementView::buttonClicked() {
    if (sender() == accept_)
        accept();
    else
        reject();
}

}  // namespace Agreement
