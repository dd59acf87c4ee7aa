#include "ui/TErori.h"

#include "ui/GradientPanel.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The layout before any growth: 171 less the bands of 49 and 42 leaves 80 pixels of height, in
// which the text area of 65 is centred.
constexpr int ClientWidth = 339;
constexpr int ClientHeight = 171;
constexpr int TopBand = 49;
constexpr int BottomBand = 42;
constexpr int ButtonWidth = 72;
constexpr int ButtonHeight = 25;
constexpr int ButtonTop = 138;
constexpr int AreaWidth = 313;
constexpr int AreaHeight = 65;

struct KindLook
{
    const char *caption;
    QStyle::StandardPixmap icon;
    QColor from;
    QColor to;
};

const KindLook &lookOf(TErori::Kind kind)
{
    // Indexed by the number of the Kind, so the rows must stay in the order of the enum.
    static const std::array<KindLook, 4> looks{{
        {"Atentie !", QStyle::SP_MessageBoxWarning, QColor(183, 177, 138), QColor(56, 54, 35)},
        {"Eroare", QStyle::SP_MessageBoxCritical, QColor(255, 213, 213), QColor(255, 0, 0)},
        {"Informatie", QStyle::SP_MessageBoxInformation, QColor(225, 222, 250), QColor(0, 0, 187)},
        {"Confirmare", QStyle::SP_MessageBoxQuestion, QColor(129, 162, 211), QColor(54, 95, 156)},
    }};
    const int k = int(kind);
    // A kind outside 0..3, which a cast from int can produce, takes the Error row instead of
    // reading past the array.
    return looks[k >= 0 && k <= 3 ? k : int(TErori::Kind::Error)];
}

// The buttons in their order on the band, with the flag that shows each.
struct ButtonSlot
{
    TErori::Button flag;
    const char *text;
    TErori::Result result;
};
// The order is not that of the flag values: Renunt (8) stands before OK (4). The index also ties
// each slot to BE1..BE4, so moving a row changes which button object carries which answer.
constexpr std::array<ButtonSlot, 4> Slots{{
    {TErori::Button::Da, "&Da", TErori::Result::Da},
    {TErori::Button::Nu, "&Nu", TErori::Result::Nu},
    {TErori::Button::Renunt, "&Renunt", TErori::Result::Renunt},
    {TErori::Button::OK, "&OK", TErori::Result::OK},
}};

// A carriage return, alone or followed by a line feed, and a lone line feed all break lines.
QString shownText(const QString &text)
{
    QString s = text;
    // The pair goes first; otherwise "\r\n" would turn into two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

QPointer<TErori> &lazyInstance()
{
    // Follows the dialog without owning it and turns null when the dialog is deleted, so
    // instance() can then create another.
    static QPointer<TErori> dialog;
    return dialog;
}

std::function<TErori::Result(const MessageCall &)> &responder()
{
    static std::function<TErori::Result(const MessageCall &)> r;
    return r;
}

} // namespace

TErori::TErori(QWidget *parent) : QDialog(parent)
{
    setupUi();
}

TErori::~TErori() = default;

void TErori::setupUi()
{
    setObjectName(QStringLiteral("TErori"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(ClientWidth, ClientHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(239, 239, 239));
    setPalette(pal);
    setAutoFillBackground(true);

    GradientPanel1 = new GradientPanel(this);
    GradientPanel1->setObjectName(QStringLiteral("GradientPanel1"));
    GradientPanel1->setGeometry(0, 0, ClientWidth, TopBand);
    GradientPanel1->setDirection(GradientPanel::Direction::RightToLeft);
    GradientPanel1->setSteps(64);

    GradientPanel2 = new GradientPanel(this);
    GradientPanel2->setObjectName(QStringLiteral("GradientPanel2"));
    GradientPanel2->setGeometry(0, ClientHeight - BottomBand, ClientWidth, BottomBand);
    GradientPanel2->setDirection(GradientPanel::Direction::RightToLeft);
    GradientPanel2->setSteps(64);

    Image1 = new QLabel(GradientPanel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, (TopBand - 32) / 2, 32, 32);

    Label1 = new QLabel(GradientPanel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(50, 0, ClientWidth - 58, TopBand);
    Label1->setTextFormat(Qt::PlainText);
    QFont titleFont(QStringLiteral("Arial"), 11);
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    QPalette white = Label1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(white);

    EroText = new QLabel(this);
    EroText->setObjectName(QStringLiteral("EroText"));
    // 49 + (80 - 65) / 2 puts the area at 56; prepare later lets it grow downwards from there.
    const int areaTop = TopBand + (ClientHeight - TopBand - BottomBand - AreaHeight) / 2;
    EroText->setGeometry((ClientWidth - AreaWidth) / 2, areaTop, AreaWidth, AreaHeight);
    // Plain text keeps characters such as "<" in a message from being read as markup.
    EroText->setTextFormat(Qt::PlainText);
    EroText->setWordWrap(true);
    EroText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    EroText->setAutoFillBackground(true);
    QPalette area = EroText->palette();
    area.setColor(QPalette::Window, QColor(247, 247, 247));
    area.setColor(QPalette::WindowText, QColor(128, 0, 0));
    EroText->setPalette(area);

    // Same order as Slots, since the loop pairs the two by index.
    QPushButton **buttons[] = {&BE1, &BE2, &BE3, &BE4};
    for (std::size_t i = 0; i < Slots.size(); ++i) {
        auto *b = new QPushButton(QString::fromLatin1(Slots[i].text), this);
        b->setObjectName(QStringLiteral("BE%1").arg(i + 1));
        // The left edge of 0 is provisional; prepare moves each button it shows.
        b->setGeometry(0, ButtonTop, ButtonWidth, ButtonHeight);
        const int result = int(Slots[i].result);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        *buttons[i] = b;
    }
}

// Places n buttons with equal gaps, counting 73 pixels for each in a width of 342. Two buttons
// give a gap of (342 - 146) / 3 = 65 and left edges 65 and 203; four give a gap of 10 and edges
// 10, 93, 176 and 259. The division drops the remainder, so a few pixels may be left over on the
// right.
QList<int> TErori::buttonLefts(int n)
{
    QList<int> lefts;
    if (n <= 0)
        return lefts;
    const int gap = (342 - 73 * n) / (n + 1);
    for (int k = 1; k <= n; ++k)
        lefts.append(k * gap + (k - 1) * 73);
    return lefts;
}

QString TErori::captionFor(Kind kind)
{
    return QString::fromLatin1(lookOf(kind).caption);
}

MessageCall TErori::describe(const QString &title, const QString &text, Kind kind, Buttons buttons,
                             std::optional<Button> preferred)
{
    MessageCall call{title, text, kind, buttons, captionFor(kind), {}, {}, {}};
    for (const ButtonSlot &slot : Slots) {
        if (!buttons.testFlag(slot.flag))
            continue;
        call.buttonTexts.append(QString::fromLatin1(slot.text));
        if (call.defaultText.isEmpty() || (preferred && *preferred == slot.flag))
            call.defaultText = call.buttonTexts.constLast();
    }
    call.lefts = buttonLefts(int(call.buttonTexts.size()));
    return call;
}

int TErori::prepare(const QString &title, const QString &text, Kind kind, Buttons buttons,
                    std::optional<Button> preferred)
{
    setResult(int(Result::Renunt));
    Label1->setText(title);
    EroText->setText(shownText(text));
    // An error report carries its engine text, which may need more lines than the area
    // holds: the dialog grows downwards rather than cut it.
    ensurePolished();
    const int grow = std::max(0, EroText->heightForWidth(AreaWidth) - AreaHeight);
    EroText->resize(AreaWidth, AreaHeight + grow);
    setFixedSize(ClientWidth, ClientHeight + grow);
    GradientPanel2->move(0, ClientHeight - BottomBand + grow);
    const KindLook &look = lookOf(kind);
    setWindowTitle(QString::fromLatin1(look.caption));
    Image1->setPixmap(style()->standardIcon(look.icon).pixmap(32, 32));
    GradientPanel1->setColors(look.from, look.to);
    GradientPanel2->setColors(look.from, look.to);

    const MessageCall call = describe(title, text, kind, buttons, preferred);
    QPushButton *all[] = {BE1, BE2, BE3, BE4};
    QPushButton *first = nullptr;
    int k = 0;
    for (std::size_t i = 0; i < Slots.size(); ++i) {
        QPushButton *b = all[i];
        const bool shown = buttons.testFlag(Slots[i].flag);
        b->setVisible(shown);
        b->setDefault(false);
        if (!shown)
            continue;
        b->move(call.lefts[k++], ButtonTop + grow);
        b->raise();
        if (b->text() == call.defaultText)
            first = b;
    }
    if (first) {
        first->setDefault(true);
        first->setFocus();
    }
    return k;
}

void TErori::reject()
{
    // QDialog's own reject would end with 0, which is not a Result.
    done(int(Result::Renunt));
}

TErori::Result TErori::Mesaj(const QString &title, const QString &text, Kind kind, Buttons buttons,
                             std::optional<Button> preferred)
{
    const MessageCall call = describe(title, text, kind, buttons, preferred);
    if (call.buttonTexts.isEmpty())
        return Result::Renunt;
    if (responder())
        return responder()(call);

    // A message raised while another is on screen gets a dialog of its own, so the one
    // waiting underneath keeps its text and buttons.
    TErori *dialog = instance();
    std::unique_ptr<TErori> nested;
    if (dialog->isVisible()) {
        nested = std::make_unique<TErori>();
        dialog = nested.get();
    }
    dialog->prepare(title, text, kind, buttons, preferred);
    if (kind != Kind::Warning && kind != Kind::Information && kind != Kind::Confirmation)
        QApplication::beep();
    if (QScreen *screen = dialog->screen())
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
    return Result(dialog->exec());
}

TErori *TErori::instance()
{
    QPointer<TErori> &d = lazyInstance();
    if (!d)
        d = new TErori();
    return d;
}

void TErori::setInstance(TErori *dialog)
{
    // Ownership stays with the caller. After nullptr, the next instance() call creates a dialog.
    lazyInstance() = dialog;
}

void TErori::setResponder(std::function<Result(const MessageCall &)> r)
{
    responder() = std::move(r);
}

void TErori::clearResponder()
{
    // An empty function fails the test in Mesaj, so messages go to the dialog again.
    responder() = nullptr;
}
