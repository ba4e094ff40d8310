// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

// Where a report or an export goes, by the name the user gave. A regular file, or a symbolic link to one (the
// link stays, its target is replaced), is written beside its final name and put in its place only once complete,
// so a failed write never destroys what was there. Anything else the name leads to (a device, a named pipe,
// standard output, /dev/fd/N) is written in place and never replaced: replacing it would put a regular file where
// a device was and leave the reader of a pipe with nothing. A folder is refused.
class destinosaida {
public:
    explicit destinosaida(const QString& nome);
    // An open descriptor of this process (standard output for "-"), written in place and left open.
    explicit destinosaida(int descritor);

    // WriteOnly, with Unbuffered when every write should report at once how much of it was taken.
    bool abrir(QIODevice::OpenMode modo);
    QIODevice& dispositivo();
    // True when the name leads to something written in place.
    bool nolugar() const { return m_nolugar; }

    // After a failed write: a file to be replaced is left as it was; in place, nothing more is written.
    void cancelar();
    // Puts a complete file in its place, or ends the writing in place; false with the reason in motivo().
    bool concluir();
    // The system's reason for the last failure.
    QString motivo() const;

private:
    QString m_nome;
    int m_descritor = -1;
    bool m_nolugar = false;
    bool m_cancelado = false;
    QString m_motivo;
    QSaveFile m_substituto;
    QFile m_nolocal;
};
