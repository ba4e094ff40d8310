// SPDX-License-Identifier: GPL-3.0-or-later
#include "sincronia/sincronizador.h"

#include "platform/pastas.h"
#include "store/estadosincronia.h"
#include "store/falhabanco.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

namespace {

QString& programa()
{
    static QString p;
    return p;
}

// The command's last message on standard error, without the program's name; the password prompt is not one.
QString motivo(const QByteArray& erro, int codigo)
{
    QStringList linhas = QString::fromUtf8(erro).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto l = linhas.crbegin(); l != linhas.crend(); ++l) {
        QString t = l->trimmed();
        if (t.startsWith(QLatin1String("Password:")))
            t = t.mid(9).trimmed();
        if (t.startsWith(QLatin1String("quopla: ")))
            return t.mid(8);
        if (!t.isEmpty())
            return t;
    }
    return QStringLiteral("the sync command ended with status %1").arg(codigo);
}

} // namespace

sincronizador::sincronizador(QObject* parent) : QObject(parent) {}

// A sync still under way when the window closes is cut with it; the next one finishes its work.
sincronizador::~sincronizador() = default;

bool sincronizador::temconta()
{
    try {
        return estadosincronia::temconta();
    } catch (const falhabanco&) {
        return false;
    }
}

void sincronizador::definirprograma(const QString& p)
{
    programa() = p;
}

bool sincronizador::emandamento() const
{
    return m_processo != nullptr;
}

bool sincronizador::sincronizar()
{
    return iniciar({QStringLiteral("sync")}, QByteArray());
}

bool sincronizador::configurar(const QString& endereco, const QString& usuario, const QString& calendario,
                               const QString& senha)
{
    QStringList a{QStringLiteral("sync"), QStringLiteral("setup"), endereco, QStringLiteral("--user"), usuario};
    if (!calendario.isEmpty())
        a << QStringLiteral("--calendar") << calendario;
    return iniciar(a, senha.toUtf8() + '\n');
}

bool sincronizador::iniciar(const QStringList& argumentos, const QByteArray& entrada)
{
    if (m_processo)
        return false;
    m_processo = new QProcess(this);
    connect(m_processo, &QProcess::finished, this, &sincronizador::aoterminar);
    connect(m_processo, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            aoterminar();
    });
    const QString p = programa().isEmpty() ? QCoreApplication::applicationFilePath() : programa();
    m_processo->start(p, QStringList{QStringLiteral("--file=") + pastas::arquivobanco()} + argumentos);
    if (m_processo && m_processo->state() != QProcess::NotRunning) {
        m_processo->write(entrada);
        m_processo->closeWriteChannel();
    }
    return true;
}

void sincronizador::aoterminar()
{
    QProcess* p = m_processo;
    if (!p)
        return;
    m_processo = nullptr;
    p->deleteLater();
    const bool ok =
        p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && p->error() != QProcess::FailedToStart;
    const QString saida = QString::fromUtf8(p->readAllStandardOutput());
    if (!ok) {
        const QString texto = p->error() == QProcess::FailedToStart
                                  ? QStringLiteral("cannot run %1: %2").arg(p->program(), p->errorString())
                                  : motivo(p->readAllStandardError(), p->exitCode());
        emit terminou(false, QStringLiteral("Sync failed: ") + texto, false);
        return;
    }
    const QStringList linhas = saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString texto = linhas.value(linhas.size() - 1);
    for (const QString& l : linhas)
        if (l.startsWith(QLatin1String("Synchronized:")))
            texto = l;
    static const QRegularExpression recebidos(QStringLiteral("(\\d+) received"));
    const auto m = recebidos.match(texto);
    const bool recebeu = m.hasMatch() && m.captured(1).toInt() > 0;
    if (saida.contains(QLatin1String("  conflict:")))
        texto += QStringLiteral("; a conflict was kept as a reminder ending in \"(conflict)\"");
    emit terminou(true, texto, recebeu);
}
