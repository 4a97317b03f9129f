/*
 * Connects the editor's Ui interface to Qt widgets. Notices go to a MessagePanel that overlays the
 * dialog parent, questions go to a QMessageBox, and file choices go to a QFileDialog. Each
 * blocking call holds an ExchangeGuard::Scope, so the guard reports busy for exactly as long as
 * that call runs. ShowMessage_MY with wait 1 keeps the event loop turning until closeMessage,
 * reached from the panel's "Закрыть" button or called directly, clears waiting_. Empty text hides
 * the panel.
 */
#include "window/gui_ui.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvelon::app {

// Turns CR LF pairs and then lone CRs into LF. The pairs must go first, or each pair would become
// two line breaks: "a\r\nb\rc" becomes "a\nb\nc".
QString displayText(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Built hidden; setShown later makes it visible and raises it over its siblings in the dialog
// parent.
MessagePanel::MessagePanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Panel_ShowMessage"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(QStringLiteral("Внимание"), this);
    title_->setObjectName(QStringLiteral("Label_ShowMessage"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    title_->setAlignment(Qt::AlignCenter);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Memo_ShowMessage"));
    text_->setReadOnly(true);
    text_->setMinimumSize(360, 90);
    close_ = new QPushButton(QStringLiteral("Закрыть"), this);
    close_->setObjectName(QStringLiteral("Button_ShowMessage"));
    layout->addWidget(title_);
    layout->addWidget(text_, 1);
    layout->addWidget(close_, 0, Qt::AlignHCenter);
    hide();
}

void MessagePanel::setText(const QString& text) { text_->setPlainText(text); }

QString MessagePanel::text() const { return text_->toPlainText(); }

GuiUi::GuiUi(Clock& clock, ExchangeGuard& guard, QWidget* dialogParent)
    : QObject(dialogParent), clock_(clock), guard_(guard), dialogParent_(dialogParent),
      panel_(new MessagePanel(dialogParent)) {
    connect(panel_->closeButton(), &QPushButton::clicked, this, [this] { closeMessage(); });
}

// Emits panelChanged on every call, including when the visibility does not change.
void GuiUi::setShown(bool on) {
    shown_ = on;
    panel_->setVisible(on);
    if (on) panel_->raise();
    Q_EMIT panelChanged(on);
}

void GuiUi::ShowMessage_MY(const std::string& text, int wait) {
    // Empty text both hides the panel and ends any wait that is still looping.
    if (text.empty()) {
        waiting_ = false;
        setShown(false);
        return;
    }
    panel_->setText(displayText(text));
    setShown(true);
    // repaint paints at once, because the caller may not return to the event loop before the
    // clock's 100 ms sleep ends.
    panel_->repaint();
    clock_.sleep(100);
    // With any wait other than 1, the notice stays on screen and control returns at once.
    if (wait != 1) return;
    // The guard stays busy for the whole wait, so no other exchange can start while the notice
    // waits for "Закрыть".
    ExchangeGuard::Scope blocking(guard_);
    waiting_ = true;
    // Timers, received data and repaints go on while the notice waits; the clock's own events
    // (a virtual clock's) are given their turn as well.
    while (waiting_) {
        clock_.processEvents();
        // waiting_ is checked again before blocking, so a close that happens inside the clock's
        // own events does not leave the loop stalled until some unrelated event arrives.
        if (waiting_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void GuiUi::closeMessage() {
    waiting_ = false;
    setShown(false);
}

Answer GuiUi::ask(DialogKind kind, const std::string& text, const std::vector<Answer>& buttons) {
    ExchangeGuard::Scope blocking(guard_);
    QMessageBox box(dialogParent_);
    box.setWindowTitle(QApplication::applicationName());
    box.setText(displayText(text));
    switch (kind) {
        case DialogKind::Information: box.setIcon(QMessageBox::Information); break;
        case DialogKind::Confirmation: box.setIcon(QMessageBox::Question); break;
        case DialogKind::Warning: box.setIcon(QMessageBox::Warning); break;
        case DialogKind::Error: box.setIcon(QMessageBox::Critical); break;
    }
    const auto standard = [](Answer a) {
        switch (a) {
            case Answer::Ok: return QMessageBox::Ok;
            case Answer::Yes: return QMessageBox::Yes;
            case Answer::No: return QMessageBox::No;
            case Answer::Cancel: return QMessageBox::Cancel;
        }
        // Returned for a value outside the four cases the switch handles.
        return QMessageBox::Ok;
    };
    // With no buttons given, only Ok is offered, and the first offered button is the default.
    const std::vector<Answer> offered = buttons.empty() ? std::vector<Answer>{Answer::Ok} : buttons;
    for (Answer a : offered) box.addButton(standard(a));
    box.setDefaultButton(standard(offered.front()));
    // For standard buttons, exec returns the QMessageBox::StandardButton of the button pressed,
    // which the loop below maps back to an Answer.
    const int pressed = box.exec();
    for (Answer a : offered)
        if (pressed == standard(a)) return a;
    // Closed by the window manager: the last button is the one that backs out.
    return offered.back();
}

std::optional<std::string> GuiUi::chooseFile(const FileChoice& choice) {
    ExchangeGuard::Scope blocking(guard_);
    const QString title = QString::fromStdString(choice.title);
    const QString filter = QString::fromStdString(choice.filter);
    const QString suggested = QString::fromStdString(choice.suggestedName);
    const QString name = choice.save ? QFileDialog::getSaveFileName(dialogParent_, title, suggested, filter)
                                     : QFileDialog::getOpenFileName(dialogParent_, title, suggested, filter);
    // A cancelled dialogue returns an empty name, which becomes nullopt.
    if (name.isEmpty()) return std::nullopt;
    return name.toStdString();
}

}  // namespace karvelon::app
