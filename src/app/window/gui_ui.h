#pragma once
#include <QFrame>
#include <QObject>

#include "runtime/clock.h"
#include "runtime/ui.h"
#include "window/exchange_guard.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace karvelon::app {

// The message panel `Panel_ShowMessage`: a notice inside the main window, titled "Внимание",
// with its "Закрыть" button.
class MessagePanel final : public QFrame {
    Q_OBJECT
public:
    explicit MessagePanel(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;
    QPushButton* closeButton() const { return close_; }

private:
    QLabel* title_;
    QPlainTextEdit* text_;
    QPushButton* close_;
};

// What the core says to and asks of the person, in the window: notices in the message panel,
// questions in modal message boxes, file names from the platform's file dialogs. A notice
// that waits for "Закрыть" and a question both count as blocking dialogues on the guard.
class GuiUi final : public QObject, public Ui {
    Q_OBJECT
public:
    GuiUi(Clock& clock, ExchangeGuard& guard, QWidget* dialogParent);

    // The panel, for the window to place over its pages; hidden until a notice comes.
    MessagePanel* panel() const { return panel_; }
    bool panelShown() const { return shown_; }
    // A notice is waiting for "Закрыть".
    bool waitingForClose() const { return waiting_; }

    void ShowMessage_MY(const std::string& text, int wait) override;
    void closeMessage() override;  // Button_ShowMessageClick
    Answer ask(DialogKind kind, const std::string& text, const std::vector<Answer>& buttons) override;
    std::optional<std::string> chooseFile(const FileChoice& choice) override;

Q_SIGNALS:
    // The panel came up or went down: the window enables or disables its areas.
    void panelChanged(bool shown);

private:
    void setShown(bool on);

    Clock& clock_;
    ExchangeGuard& guard_;
    QWidget* dialogParent_;
    MessagePanel* panel_;
    bool shown_ = false;
    bool waiting_ = false;
};

// The device's texts end lines with CR LF; the widgets want LF alone.
QString displayText(const std::string& text);

}  // namespace karvelon::app
