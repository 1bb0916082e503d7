// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window meets the user's desktop: the modal dialogs and boxes, the clock and the
// end of the program. Abstract so that tests can answer for the user; QtDesktop is the real one.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <string>

#include "app/platform/print_options.h"

class QDialog;
class QPrinter;
class QWidget;

struct FileDialog {
    enum class Kind { Open, Save };
    Kind kind;
    QString title;
    QStringList filters;      // "Text files [*.txt]" with its pattern: "Text files [*.txt] (*.txt)"
    QString defaultSuffix;    // "txt": added to a new name typed without an extension
    QString fileName;         // the name last chosen in it, proposed at the next use
    bool suffixFollowsFilter = false;  // the default suffix becomes the selected filter's
    // The file its command last wrote in this run: written again without the replace question.
    QString written = QString();
};

enum class Answer { Yes, No, Cancel };
enum class MessageKind { Plain, Error };

struct ClockTexts {
    std::string date;  // single-byte texts, as the header takes them
    std::string time;
};

class Desktop {
public:
    virtual ~Desktop() = default;
    // The full path chosen, or an empty text when the user cancelled; and, when `filter` is
    // given, which of the dialog's filters was selected (an index into its filters).
    virtual QString ChooseFile(QWidget* parent, const FileDialog& dialog, int* filter = nullptr) = 0;
    // The system's print dialog on `printer`, with the program's options in a tab of their
    // own (set from `options`, read back into it); false when the user cancelled.
    virtual bool ChoosePrinter(QWidget* /*parent*/, QPrinter& /*printer*/, PrintOptions& /*options*/) { return false; }
    // Whether that dialog can print at all: false where it offers installed printers only and
    // none is installed.
    virtual bool CanPrint() { return true; }
    // A warning box with Yes (the default), No and Cancel; Esc and closing it count as Cancel.
    virtual Answer Ask(QWidget* parent, const QString& caption, const QString& text) = 0;
    // Whether the existing file at `path` may be replaced: Yes and No, No the default (Return
    // alone must not replace another file); Esc and closing it count as No. By default the
    // question goes through Ask, Yes replacing.
    virtual bool ConfirmReplace(QWidget* parent, const QString& path);
    virtual void Show(QWidget* parent, MessageKind kind, const QString& caption, const QString& text) = 0;
    // The user's locale's short date and long time, the date read first.
    virtual ClockTexts Now() = 0;
    // Ends the event loop after the current event, without closing the window again.
    virtual void Terminate() = 0;
    // Runs one of the program's own dialogs modally; true when the user accepted it.
    virtual bool RunModal(QDialog& dialog);
};

// Where the real desktop reads the date and the time; a test sets a clock of its own.
struct SystemClock {
    std::function<QDate()> date = [] { return QDate::currentDate(); };
    std::function<QTime()> time = [] { return QTime::currentTime(); };
};

// "NAME already exists. Do you want to replace it?", on two lines.
QString ReplaceQuestion(const QString& path);

class QtDesktop final : public Desktop {
public:
    explicit QtDesktop(SystemClock clock = {}) : clock_(std::move(clock)) {}
    QString ChooseFile(QWidget* parent, const FileDialog& dialog, int* filter = nullptr) override;
    bool ChoosePrinter(QWidget* parent, QPrinter& printer, PrintOptions& options) override;
    bool CanPrint() override;
    Answer Ask(QWidget* parent, const QString& caption, const QString& text) override;
    bool ConfirmReplace(QWidget* parent, const QString& path) override;
    void Show(QWidget* parent, MessageKind kind, const QString& caption, const QString& text) override;
    ClockTexts Now() override;
    void Terminate() override;
    // Asked to end: an end asked for before the event loop runs (a signal while a start-up
    // box is open) still ends the program, as the loop, once started, would not know of it.
    bool Terminated() const { return terminated_; }

private:
    SystemClock clock_;
    bool terminated_ = false;
};
