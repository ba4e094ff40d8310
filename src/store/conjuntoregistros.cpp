// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/conjuntoregistros.h"

#include "store/errobanco.h"
#include "store/falhabanco.h"
#include "store/motor.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

namespace {

QString descricao(sqlite3* banco)
{
    const QString texto = QString::fromUtf8(sqlite3_errmsg(banco));
    return texto.isEmpty() ? QStringLiteral("unknown database error") : texto;
}

using errobanco::descricao;

// Set by tests only.
bool simulardiferente = false;

// The engine's connection, when its statements may be stepped here (otherwise the driver's queries read).
sqlite3* alca(const QSqlDatabase& banco)
{
    return simulardiferente ? nullptr : motor::alca(banco);
}

// Runs one statement through the driver's own queries, its values bound in order. Throws falhabanco with the
// engine's text.
void prepararnodriver(QSqlQuery& q, const QString& sql, const QVariantList& valores)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw falhabanco(descricao(q.lastError()));
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw falhabanco(descricao(q.lastError()));
}

// Values are bound as the connection's own queries bind them, so a statement finds the same rows here as there.
int ligar(sqlite3_stmt* comando, int posicao, const QVariant& v)
{
    // A Qt 6 variant holding a null QString does not report itself null, hence the separate test;
    // an empty but non-null text is still bound as text.
    if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull()))
        return sqlite3_bind_null(comando, posicao);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes the engine copy the bytes, since b is gone when this block ends.
        return sqlite3_bind_blob(comando, posicao, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(comando, posicao, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(comando, posicao, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(comando, posicao, v.toLongLong());
    default: {
        const QString t = v.toString();
        return sqlite3_bind_text16(comando, posicao, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
    }
    }
}

// Compiles one statement and binds its values. Throws falhabanco with the engine's text.
sqlite3_stmt* preparar(sqlite3* banco, const QString& sql, const QVariantList& valores)
{
    sqlite3_stmt* comando = nullptr;
    const void* resto = nullptr;
    // The length is in bytes and includes the terminator: 10 characters give 22. Blank text
    // compiles to no statement yet returns SQLITE_OK, hence the second test.
    if (sqlite3_prepare16_v2(banco, sql.utf16(), int((sql.size() + 1) * 2), &comando, &resto) != SQLITE_OK ||
        !comando) {
        // Read before the finalize, which can replace the connection's message.
        const QString erro = descricao(banco);
        sqlite3_finalize(comando);
        throw falhabanco(erro);
    }
    if (sqlite3_bind_parameter_count(comando) != valores.size()) {
        sqlite3_finalize(comando);
        throw falhabanco(QStringLiteral("Parameter count mismatch"));
    }
    for (int i = 0; i < valores.size(); ++i)
        if (ligar(comando, i + 1, valores[i]) != SQLITE_OK) {
            const QString erro = descricao(banco);
            sqlite3_finalize(comando);
            throw falhabanco(erro);
        }
    return comando;
}

} // namespace

conjuntoregistros::conjuntoregistros(const QSqlDatabase& banco, const QString& sqlcontagem, const QString& sql,
                                     const QVariantList& valores)
    : m_banco(alca(banco)), m_sqlcontagem(sqlcontagem), m_sql(sql), m_valores(valores)
{
    if (!banco.isOpen() || !banco.driver())
        throw falhabanco(QStringLiteral("the database is not open"));
    if (!m_banco) {
        abrirpelodriver(banco);
        return;
    }

    {
        sqlite3_stmt* contagem = preparar(m_banco, sqlcontagem, valores);
        if (sqlite3_step(contagem) != SQLITE_ROW) {
            const QString erro = descricao(m_banco);
            sqlite3_finalize(contagem);
            throw falhabanco(erro);
        }
        m_total = sqlite3_column_int64(contagem, 0);
        sqlite3_finalize(contagem);
    }

    m_comando = preparar(m_banco, sql, valores);
    const int colunas = sqlite3_column_count(m_comando);
    for (int i = 0; i < colunas; ++i)
        m_nomes << QString::fromUtf8(sqlite3_column_name(m_comando, i));
    MoveNext();
}

void conjuntoregistros::abrirpelodriver(const QSqlDatabase& banco)
{
    {
        QSqlQuery contagem(banco);
        prepararnodriver(contagem, m_sqlcontagem, m_valores);
        if (!contagem.next())
            throw falhabanco(descricao(contagem.lastError()));
        m_total = contagem.value(0).toLongLong();
    }

    m_consulta = std::make_unique<QSqlQuery>(banco);
    prepararnodriver(*m_consulta, m_sql, m_valores);
    const QSqlRecord campos = m_consulta->record();
    for (int i = 0; i < campos.count(); ++i)
        m_nomes << campos.fieldName(i);
    MoveNext();
}

conjuntoregistros::~conjuntoregistros()
{
    sqlite3_finalize(m_comando);
}

void conjuntoregistros::simularbibliotecadiferente(bool diferente)
{
    simulardiferente = diferente;
}

void conjuntoregistros::MoveNext()
{
    if (m_consulta) {
        if (m_consulta->next()) {
            ++m_posicao;
            m_fim = false;
            return;
        }
        m_fim = true;
        const QSqlError erro = m_consulta->lastError();
        // Ends the read at once, as below.
        m_consulta.reset();
        if (erro.isValid())
            throw falhabanco(descricao(erro));
        return;
    }
    if (!m_comando)
        return; // past the end
    const int r = sqlite3_step(m_comando);
    if (r == SQLITE_ROW) {
        ++m_posicao;
        m_fim = false;
        return;
    }
    m_fim = true;
    const QString erro = r == SQLITE_DONE ? QString() : descricao(m_banco);
    // Ends the read at once, so another connection may write.
    sqlite3_finalize(m_comando);
    m_comando = nullptr;
    if (!erro.isNull())
        throw falhabanco(erro);
}

int conjuntoregistros::indice(const QString& nome) const
{
    // With duplicate column names the leftmost wins.
    for (int i = 0; i < m_nomes.size(); ++i)
        if (m_nomes[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant conjuntoregistros::valor(int i) const
{
    if (m_fim || i < 0 || i >= m_nomes.size())
        return QVariant();
    if (m_consulta)
        return m_consulta->value(i);
    switch (sqlite3_column_type(m_comando, i)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_comando, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_comando, i);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_comando, i)),
                          sqlite3_column_bytes(m_comando, i));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        // The engine's own UTF-16, as the connection's queries read texts.
        return QString(static_cast<const QChar*>(sqlite3_column_text16(m_comando, i)),
                       sqlite3_column_bytes16(m_comando, i) / 2);
    }
}

QVariant conjuntoregistros::campo(const QString& nome) const
{
    const int i = indice(nome);
    if (i < 0)
        throw falhabanco(QStringLiteral("no field named %1").arg(nome));
    return valor(i);
}

qint64 conjuntoregistros::inteiro(int i) const
{
    if (!m_fim && m_comando && i >= 0 && i < m_nomes.size() && sqlite3_column_type(m_comando, i) == SQLITE_INTEGER)
        return sqlite3_column_int64(m_comando, i);
    return valor(i).toLongLong();
}

bool conjuntoregistros::textobruto(int i, const char*& dados, qsizetype& tamanho) const
{
    if (m_fim || !m_comando || i < 0 || i >= m_nomes.size() || sqlite3_column_type(m_comando, i) != SQLITE_TEXT)
        return false;
    dados = reinterpret_cast<const char*>(sqlite3_column_text(m_comando, i));
    tamanho = sqlite3_column_bytes(m_comando, i);
    return dados != nullptr;
}

void conjuntoregistros::fechar()
{
    m_consulta.reset();
    sqlite3_finalize(m_comando);
    m_comando = nullptr;
    m_fim = true;
}
