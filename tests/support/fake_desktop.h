// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop with no user behind it, for driving the window in tests and offscreen: the dialogs
// and the question take their answers from lists (none left: cancelled), boxes are recorded
// instead of shown, and the clock stands still.
#pragma once

#include <QDialog>
#include <QList>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/platform/desktop.h"

struct Message {
    MessageKind kind;
    QString caption;
    QString text;
};

class FakeDesktop final : public Desktop {
public:
    QStringList files;      // the dialogs' answers in turn; an empty name cancels
    QList<Answer> answers;  // the question's answers in turn; none left: `unanswered`
    Answer unanswered = Answer::Cancel;
    QList<FileDialog> dialogs;
    QStringList questions;
    QStringList replaced;         // the replace question's files in turn
    QList<bool> replaceAnswers;   // its answers in turn; none left: yes, as before it was asked
    bool replaceUnanswered = true;
    QList<Message> messages;
    int terminations = 0;
    ClockTexts clock{"22.12.26", "01:02:03"};
    QList<int> filters;  // the filter chosen in each dialog that reports it; none left: the first
    QString printTo;     // the print dialog prints to this PDF file; empty cancels
    int printDialogs = 0;
    bool screenColours = false;  // the answer in the print dialog's options tab
    bool canPrint = true;        // false: the print dialog has no printer to offer
    PrintOptions printOptions;   // what the print dialog was given

    QString ChooseFile(QWidget*, const FileDialog& dialog, int* filter = nullptr) override {
        if (filter != nullptr) *filter = filters.isEmpty() ? 0 : filters.takeFirst();
        dialogs << dialog;
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    bool ChoosePrinter(QWidget*, QPrinter& printer, PrintOptions& options) override {
        ++printDialogs;
        printOptions = options;
        if (printTo.isEmpty()) return false;
        options.screenColours = screenColours;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
        return true;
    }
    bool CanPrint() override { return canPrint; }
    Answer Ask(QWidget*, const QString& caption, const QString& text) override {
        questions << caption + u'|' + text;
        return answers.isEmpty() ? unanswered : answers.takeFirst();
    }
    bool ConfirmReplace(QWidget*, const QString& path) override {
        replaced << path;
        return replaceAnswers.isEmpty() ? replaceUnanswered : replaceAnswers.takeFirst();
    }
    void Show(QWidget*, MessageKind kind, const QString& caption, const QString& text) override {
        messages << Message{kind, caption, text};
    }
    ClockTexts Now() override { return clock; }
    void Terminate() override { ++terminations; }

    // The user of the program's own dialogs: fills in the fields and presses the buttons while
    // the dialog is on the screen. Without one the dialog counts as cancelled.
    std::function<void(QDialog&)> user;
    int modals = 0;
    bool RunModal(QDialog& dialog) override {
        ++modals;
        if (!user) return false;
        dialog.show();
        user(dialog);
        const bool accepted = dialog.result() == QDialog::Accepted;
        dialog.hide();
        return accepted;
    }
};
