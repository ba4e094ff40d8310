// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

// A forward-only result with what the windows rely on: the exact row count as soon as it is open, the
// 1-based position of the current row, the end test, the next row and fields by case-insensitive name.
//
// It steps the engine's statement itself, on the connection's own handle: a list of a million rows then
// costs no value object per field, and its texts can be taken as the UTF-8 the file holds. That handle belongs
// to the SQLite library the QSQLITE driver runs on, so it is stepped here only when that is the library this
// program links; otherwise the rows are read through the driver's own queries. Either way, fields read through
// valor() come out exactly as the connection's own queries give them.
class conjuntoregistros {
public:
    // Runs the count and then the query, both with the same bound values. Throws falhabanco.
    conjuntoregistros(const QSqlDatabase& banco, const QString& sqlcontagem, const QString& sql,
                      const QVariantList& valores);
    ~conjuntoregistros();
    conjuntoregistros(const conjuntoregistros&) = delete;
    conjuntoregistros& operator=(const conjuntoregistros&) = delete;

    qint64 RecordCount() const { return m_total; }
    qint64 AbsolutePosition() const { return m_posicao; }
    bool fim() const { return m_fim; }
    void MoveNext();

    // The position of a field by name, letter case ignored; -1 when the result has none.
    int indice(const QString& nome) const;
    QVariant valor(int indice) const;
    QVariant campo(const QString& nome) const;

    // The field as an integer, as valor(indice).toLongLong() gives it.
    qint64 inteiro(int indice) const;
    // The field's bytes when it is stored as text; false for a number, a blob or a null, which only valor()
    // reads, and for every field of a result read through the driver's queries. The bytes are the file's own
    // and stay valid until the next row or the next read of the field.
    bool textobruto(int indice, const char*& dados, qsizetype& tamanho) const;

    void fechar();

    // The statements as run and their bound values, for checking how the engine plans them.
    const QString& instrucaocontagem() const { return m_sqlcontagem; }
    const QString& instrucao() const { return m_sql; }
    const QVariantList& valores() const { return m_valores; }

    // For tests: later record sets read through the driver's queries, as when the libraries differ.
    static void simularbibliotecadiferente(bool diferente);

private:
    void abrirpelodriver(const QSqlDatabase& banco);

    sqlite3* m_banco = nullptr;
    sqlite3_stmt* m_comando = nullptr;
    std::unique_ptr<QSqlQuery> m_consulta; // the rows, when read through the driver
    QString m_sqlcontagem;
    QString m_sql;
    QVariantList m_valores;
    QStringList m_nomes;
    qint64 m_total = 0;
    qint64 m_posicao = 0;
    bool m_fim = true;
};
