#pragma once

#include <QDate>
#include <QString>

// A reminder as the editor writes it: the date already in its stored form.
struct lembrete {
    QString data;
    QString titulo;
    QString descricao;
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

void remover(qint64 chave);
qint64 adicionar(const lembrete& novo);
// Fails, changing nothing, when no reminder has this key any more.
void atualizar(qint64 chave, const lembrete& dados);

} // namespace lembretes
