#include "store/conjuntoregistros.h"

#include "store/falhabanco.h"

#include <QSqlError>
#include <QSqlRecord>

namespace {

QString descricao(const QSqlError& erro)
{
    const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    return texto.isEmpty() ? QStringLiteral("unknown database error") : texto;
}

void executar(QSqlQuery& q, const QString& sql, const QVariantList& valores)
{
    if (!q.prepare(sql))
        throw falhabanco(descricao(q.lastError()));
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw falhabanco(descricao(q.lastError()));
}

} // namespace

conjuntoregistros::conjuntoregistros(const QSqlDatabase& banco, const QString& sqlcontagem, const QString& sql,
                                     const QVariantList& valores)
    : m_consulta(banco), m_sqlcontagem(sqlcontagem)
{
    if (!banco.isOpen())
        throw falhabanco(QStringLiteral("the database is not open"));

    {
        QSqlQuery contagem(banco);
        contagem.setForwardOnly(true);
        executar(contagem, sqlcontagem, valores);
        if (!contagem.next())
            throw falhabanco(descricao(contagem.lastError()));
        m_total = contagem.value(0).toLongLong();
    }

    m_consulta.setForwardOnly(true);
    executar(m_consulta, sql, valores);
    MoveNext();
}

void conjuntoregistros::MoveNext()
{
    if (m_consulta.next()) {
        ++m_posicao;
        m_fim = false;
        return;
    }
    m_fim = true;
    if (m_consulta.lastError().isValid())
        throw falhabanco(descricao(m_consulta.lastError()));
}

int conjuntoregistros::indice(const QString& nome) const
{
    return m_consulta.record().indexOf(nome);
}

QVariant conjuntoregistros::valor(int i) const
{
    return m_consulta.value(i);
}

QVariant conjuntoregistros::campo(const QString& nome) const
{
    const int i = indice(nome);
    if (i < 0)
        throw falhabanco(QStringLiteral("no field named %1").arg(nome));
    return m_consulta.value(i);
}

void conjuntoregistros::fechar()
{
    m_consulta.finish();
    m_fim = true;
}
