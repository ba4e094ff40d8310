#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

// A forward-only result with what the windows rely on: the exact row count as soon as it is open, the
// 1-based position of the current row, the end test, the next row and fields by case-insensitive name.
class conjuntoregistros {
public:
    // Runs the count and then the query, both with the same bound values. Throws falhabanco.
    conjuntoregistros(const QSqlDatabase& banco, const QString& sqlcontagem, const QString& sql,
                      const QVariantList& valores);

    qint64 RecordCount() const { return m_total; }
    qint64 AbsolutePosition() const { return m_posicao; }
    bool fim() const { return m_fim; }
    void MoveNext();

    // The position of a field by name, letter case ignored; -1 when the result has none.
    int indice(const QString& nome) const;
    QVariant valor(int indice) const;
    QVariant campo(const QString& nome) const;

    void fechar();

    // The statements as run and their bound values, for checking how the engine plans them.
    const QString& instrucaocontagem() const { return m_sqlcontagem; }
    QString instrucao() const { return m_consulta.lastQuery(); }
    QVariantList valores() const { return m_consulta.boundValues(); }

private:
    QSqlQuery m_consulta;
    QString m_sqlcontagem;
    qint64 m_total = 0;
    qint64 m_posicao = 0;
    bool m_fim = true;
};
