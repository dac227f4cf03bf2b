/*
 * Builds a fixed-size about dialog whose labels sit at absolute places inside a sunken frame. Two
 * of the labels are links: a click hands a URL to the shell, and a failure to open it is reported
 * through the dialogs service. The constructor builds and wires every widget. ShowCentred only
 * moves the dialog and can be called at any time after that.
 */
#include "app/about_box.h"

#include "app/dialogs.h"
#include "app/link_label.h"
#include "app/links.h"
#include "app/shell.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// Names the label, moves it and sizes it to its text, then returns the same pointer so that
// creating and placing a label fit in one expression. The size is set last, so the label's width
// follows its text; the overflow check for the page link relies on that width.
QLabel* PlacedLabel(QLabel* label, const QString& name, QPoint place)
{
    label->setObjectName(name);
    label->move(place);
    label->adjustSize();
    return label;
}

} // namespace

TAboutBox::TAboutBox(Dialogs& dialogsToUse, Shell& shellToUse, QWidget* parent)
    : QDialog(parent)
    , dialogs(dialogsToUse)
    , shell(shellToUse)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(298, 213);

    auto* Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setGeometry(8, 8, 281, 161);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(40, 8, 32, 32);
    ProgramIcon->setScaledContents(true);
    // The icon is drawn at 64 by 64 and scaled down into the 32 by 32 label by setScaledContents.
    ProgramIcon->setPixmap(QIcon(QStringLiteral(":/zoruravuv/zoruravuv.png")).pixmap(64, 64));

    ProductName = PlacedLabel(
        new QLabel(QStringLiteral("Zoruravuv"), Panel1), QStringLiteral("ProductName"), { 88, 16 });
    Version = PlacedLabel(new QLabel(QStringLiteral("Version 1.0.8.0"), Panel1),
        QStringLiteral("Version"), { 88, 40 });
    NoticeLabel = PlacedLabel(new QLabel(QStringLiteral("Programmed by"), Panel1),
        QStringLiteral("NoticeLabel"), { 52, 80 });
    Label2 = new LinkLabel(QStringLiteral("Zoruravuv作者"), Panel1);
    PlacedLabel(Label2, QStringLiteral("Label2"), { 148, 80 });
    Label1 = new LinkLabel(QStringLiteral("Pelgrasimのページ"), Panel1);
    PlacedLabel(Label1, QStringLiteral("Label1"), { 196, 144 });
    // The link keeps its place unless its text would run past the panel's edge.
    const int right = Panel1->width() - 4;
    // The check uses QRect::right(), which is x + width - 1. With the panel 281 wide, the limit is
    // 277. A 100-wide label at x 196 ends at 295, so it is moved to x 177.
    if (Label1->geometry().right() > right)
        Label1->move(right - Label1->width(), Label1->y());

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(Label1, &LinkLabel::clicked, this, &TAboutBox::Label1Click);
    connect(Label2, &LinkLabel::clicked, this, &TAboutBox::Label2Click);
}

void TAboutBox::ShowCentred()
{
    // The widget may have no screen yet; in that case the dialog stays where it is.
    const QScreen* screen = this->screen();
    if (screen == nullptr)
        return;
    // frameGeometry includes the window decorations, so the whole window is centred on the
    // screen's available area, not only its client area.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TAboutBox::Label1Click() { Open(QUrl(kHomePageUrl)); }

void TAboutBox::Label2Click() { Open(QUrl(kAuthorMailUrl)); }

void TAboutBox::Open(const QUrl& target)
{
    // Only a failure does anything more: the error dialog is parented to this box.
    if (!shell.Open(target))
        dialogs.ShowGeneralError(this, CannotOpenText(target));
}
