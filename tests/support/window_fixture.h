// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's Qt Test classes share: a window on a fake desktop with a temporary folder
// of its own (a test class derives from it and calls these from init and cleanup), and a drop of
// files onto an editor as the desktop delivers it.
#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

#include "app/window/main_window.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/window_access.h"

struct WindowFixture {
    std::unique_ptr<FakeDesktop> desktop;
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<WindowAccess> ui;  // its parts
    std::unique_ptr<QTemporaryDir> dir;

    QString Path(const QString& name) const { return dir->filePath(name); }

    // A fake desktop and a folder, each fresh; then the window (StartWindow).
    void StartDesktop() {
        desktop = std::make_unique<FakeDesktop>();
        dir = std::make_unique<QTemporaryDir>();
    }
    // A new window on the desktop, in place of any before it.
    void StartWindow(RepaintPolicy policy = RepaintPolicy::Touched) {
        ui.reset();
        window.reset();
        window = std::make_unique<TfrmMain>(*desktop, policy);
        ui = std::make_unique<WindowAccess>(*window);
    }
    void EndWindow() {
        ui.reset();
        window.reset();
        desktop.reset();
    }
};

// Files dropped onto an editor: the drop goes to the widget that accepted the drag's entry.
inline void Drop(Editor* editor, const QStringList& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->viewport(), &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->viewport(), &drop);
}
