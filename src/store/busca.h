// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <functional>

// Find: the reminders whose heading or description holds a text. Letter case never counts, and accents count only
// when the text typed has some ("cafe" finds "Café", "café" finds only the accented ones).
//
// The reminder file keeps an index for it: a trigram full-text table over the texts with case and accents taken
// out, and a second one of the characters around each of their spaces, for words side by side; the program keeps
// both current in the transaction of each of its own writes. Every change to the table,
// another tool's too, is also recorded by triggers of plain SQL, and whatever they recorded is indexed at the next
// open that can write. The index only proposes rows: each one is checked against the table's own texts, and a
// file where the index is missing, behind or unreadable is searched by reading every row.
struct versaobanco;

namespace busca {

// The text as it is compared: case folded, composed; semacentos also drops the accents.
QString dobrado(const QString& texto);
QString semacentos(const QString& texto);
bool temacento(const QString& texto);

// Whether a heading or a description holds the text, by the rules above.
bool encontra(const QString& titulo, const QString& descricao, const QString& texto);

// At every open of the reminder file: gives the connection the functions find needs, builds the index when the
// file has none, brings it up to date with the changes recorded since, and decides whether this connection's
// searches may use it. Never fails: without the index a search reads every row.
void preparar(QSqlDatabase& banco);

// Off, opens neither build nor use the index and writes leave it alone (the recorded changes wait): what the
// benchmark sets the index's costs against. On by default.
void definirindice(bool ligado);

// Off, opens build the index (when the file has none, or one to be built anew) only for a file of some thousands of
// reminders, and otherwise search without it, while a file's index that is whole is still used and kept current;
// construirempartes, or the next open with it on, builds it. The windows set it off, since a first build at a
// million reminders would hold the window for some 20 s: the main window builds it in pieces behind itself instead.
// On by default.
void definirconstrucao(bool ligada);

// Whether the last open left the index for construirempartes: the file can be written, and its index is missing,
// damaged, counted wrong or part built, but the open built none (see definirconstrucao).
bool porconstruir();

// Builds the index of the file, or goes on with one part built, on a connection of its own, so for a thread of the
// caller's: a piece of some thousand rows at a time, each a transaction of its own that holds the file for well
// under a second, so that the windows' saves and other programs write between pieces. Writes made meanwhile, the
// program's own and other tools', are indexed as they are at the end, as on every open. True once the index is
// whole; false when it failed or cancelado was set (the pieces done stay, and the next build goes on from them).
// aposparte gets, after each piece, the file's state just before it and just after: a change the build alone made.
bool construirempartes(const QString& arquivo, const std::atomic<bool>& cancelado,
                       const std::function<void(const versaobanco&, const versaobanco&)>& aposparte = {});
// For the tests and the benchmark: the rows of each piece, what runs between two pieces, and how many reminders at
// most a file may hold for an open to build its index whatever definirconstrucao says.
inline constexpr qsizetype linhasporpartepadrao = 4096;
inline constexpr qint64 pequenopadrao = 20000;
void definirconstrucaoempartes(qsizetype linhas = linhasporpartepadrao, const std::function<void()>& entre = {},
                               qint64 pequeno = pequenopadrao);

// Indexes the changes recorded in the current transaction; every write of the store runs it before it commits. A
// failure leaves the changes recorded, for the next open, and the write goes on.
void atualizar(QSqlDatabase& banco);

// Whether this connection's searches use the index.
bool emuso();

// Opens into modgeral::registros, as the listings do and in their order, the reminders from primeiro to ultimo
// (both invalid: every one) that hold texto, with "descricao" too when comdescricao. Throws falhabanco.
void abrir(const QString& texto, const QDate& primeiro, const QDate& ultimo, bool comdescricao);

// How many reminders there are from primeiro to ultimo (both invalid: all). Throws falhabanco.
qint64 contar(const QDate& primeiro, const QDate& ultimo);

// A search away from the store's connection, for a thread of the caller's: it opens the file again read-only on
// that thread, and stops as soon as cancelado is set. comindice: whether the store's connection found the index fit
// for use (emuso). Never throws.
struct resultado {
    QList<qint64> chaves; // the reminders found, in the listings' order
    qint64 total = 0;     // how many reminders there are from primeiro to ultimo
    QString erro;         // the engine's text when the search failed
    bool cancelada = false;
    bool indicefalhou = false; // the index could not be read; the table answered alone
};
resultado buscar(const QString& arquivo, const QString& texto, const QDate& primeiro, const QDate& ultimo,
                 bool comindice, const std::atomic<bool>& cancelado);

// Some of the rows a search found, next in the listings' order after those of the parts before, with what a list
// shows of each: its date and heading as UTF-8.
struct parte {
    QList<qint64> chaves;
    QByteArray textos;     // every row's date then heading, one after another
    QList<qsizetype> fins; // two a row: where its date ends in textos, and where its heading ends
    // The rows of the parts before are to be dropped: the index failed midway and the table is read from the start.
    bool recomeco = false;

    qsizetype linhas() const { return chaves.size(); }
    QByteArrayView data(qsizetype i) const { return campo(2 * i); }
    QByteArrayView titulo(qsizetype i) const { return campo(2 * i + 1); }

private:
    QByteArrayView campo(qsizetype k) const
    {
        const qsizetype inicio = k == 0 ? 0 : fins[k - 1];
        return QByteArrayView(textos.constData() + inicio, fins[k] - inicio);
    }
};

// The same search answered in parts, so that a list shows the first rows found while the rest are looked for:
// entrega gets each part on the search's thread, the first as soon as it holds a screenful of rows (or the search
// ends, or a moment passed with some found), each next one a few thousand rows later or a moment after the one
// before. The result holds no keys: they all went in the parts. Never throws.
resultado buscaremetapas(const QString& arquivo, const QString& texto, const QDate& primeiro, const QDate& ultimo,
                         bool comindice, const std::atomic<bool>& cancelado,
                         const std::function<void(parte&&)>& entrega);
// The rows in the first part and in each next one, at most; for the tests, which fill a list in many small parts.
void definirpartes(qsizetype primeira, qsizetype seguintes);

// The file of the store's connection, as buscar takes it.
QString arquivoaberto();

// What an index that failed a search elsewhere costs this process: searches here stop using it, and the next open
// that can write builds it anew.
void desconfiar();

// Opens into modgeral::registros, as abrir does, the reminders of chaves that are still there. Throws falhabanco.
void abrirchaves(const QList<qint64>& chaves);

} // namespace busca
