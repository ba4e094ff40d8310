// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// A reminder as the editor writes it: the date already in its stored form.
struct lembrete {
    QString data;
    QString titulo;
    QString descricao;
};

// A field as the file holds it: the engine's name of its type ("text", "null"...) and its bytes, so that a text
// another program wrote, valid UTF-8 or not, is compared exactly as it is.
struct campogravado {
    QString tipo;
    QByteArray bytes;
    bool operator==(const campogravado&) const = default;
};

// A reminder's three fields as a read found them.
struct lembretegravado {
    campogravado data;
    campogravado titulo;
    campogravado descricao;
    bool operator==(const lembretegravado&) const = default;
};

// The fields an edit changes; the others are left as the file holds them.
struct alteracoes {
    std::optional<QString> data;
    std::optional<QString> titulo;
    std::optional<QString> descricao;
};

// The store operations. Listings and the lookup replace modgeral::registros; the others run on the shared
// connection. Every value is bound, never spliced into the statement. Failures throw falhabanco.
namespace lembretes {

// Listings yield the fields "id", "Data" and "titulo".
void abrirtodos();
void abrirdia(const QDate& dia);
void abririntervalo(const QDate& primeiro, const QDate& ultimo);

// The reminder with this key, all its fields; no current row when there is none.
void abrirchave(qint64 chave);
// The stored form of the current row of abrirchave.
lembretegravado gravadoatual();

void remover(qint64 chave);
qint64 adicionar(const lembrete& novo);
// Fails, changing nothing, when no reminder has this key any more.
void atualizar(qint64 chave, const lembrete& dados);
// Writes the changed fields of the reminder with this key, only while its fields still hold what lido found;
// otherwise fails, changing nothing, telling whether it was removed or changed elsewhere. With nothing changed it
// writes nothing and only makes that check.
void atualizar(qint64 chave, const lembretegravado& lido, const alteracoes& novos);

// Runs escrever as one transaction on the shared connection: a failure anywhere leaves the store as it was. The
// write lock is taken first, waiting for another writer as long as modgeral::esperabloqueio allows; a lock held
// longer fails with nothing written.
void numatransacao(const std::function<void()>& escrever);

} // namespace lembretes
