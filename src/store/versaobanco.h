// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QtGlobal>

// One state of the reminder file, read without opening it: SQLite's file change counter, which every commit
// raises in the rollback-journal mode the store keeps, together with the file's size and modification time for
// a file put in its place (a restored backup may carry any counter). Two equal values mean nobody has written
// to the file in between, through any connection or program.
struct versaobanco {
    quint32 contador = 0;
    qint64 tamanho = -1; // -1: no file
    QDateTime modificado;

    bool operator==(const versaobanco&) const = default;

    // The reminder file's state now.
    static versaobanco atual();
    static versaobanco de(const QString& arquivo);
};
