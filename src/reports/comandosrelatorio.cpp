// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/comandosrelatorio.h"

#include "lista/janelaprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "platform/configuracoes.h"
#include "platform/dialogoarquivo.h"
#include "platform/impressora.h"
#include "platform/mensagem.h"
#include "platform/relogio.h"
#include "platform/shell.h"
#include "platform/site.h"
#include "reports/c_relatorios.h"
#include "reports/destinosaida.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QStandardPaths>

namespace comandosrelatorio {

namespace {

// Milliseconds between two paints of the progress bar.
constexpr qint64 intervalopintura = 40;

const QString direitos = QStringLiteral("All rights reserved (c) Quopla");
const QString autoria = QStringLiteral("Quopla developers");

// The save dialog's file name, which the dialog starts with. Every save ends by emptying it, so each dialog
// starts with no name; it holds the chosen name only while that save runs.
QString nomedialogo;

// The folder of the last report saved, kept across runs beside the program's own settings.
const QString secaorelatorios = QStringLiteral("Relatorios");
const QString chavepasta = QStringLiteral("UltimaPasta");

// Where the save dialog starts: the folder of the last report saved while it still exists, else the user's
// documents (or home) folder; never the folder the program happens to run in.
QString pastainicial()
{
    const QString ultima = configuracoes::ler(secaorelatorios, chavepasta, QString());
    if (!ultima.isEmpty() && QFileInfo(ultima).isDir())
        return ultima;
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && QFileInfo(documentos).isDir())
        return documentos;
    return QDir::homePath();
}

enum class formato { texto, html };

struct momento {
    QString data;
    QString hora;
};

momento agora()
{
    const QDateTime d = relogio::agora();
    const QLocale local;
    return {local.toString(d.date(), QLocale::LongFormat), local.toString(d.time(), QLocale::LongFormat)};
}

QByteArray linhas(const QStringList& textos)
{
    QString s;
    for (const QString& t : textos) {
        s += t;
        s += QLatin1String("\r\n");
    }
    return s.toUtf8();
}

QByteArray aberturatexto(const QString& estatus)
{
    return linhas({QStringLiteral("System of Quopla"), estatus, QString(114, QLatin1Char('_'))});
}

QByteArray fechamentotexto()
{
    const momento m = agora();
    return linhas({QString(), QStringLiteral("Date of creation: ") + m.data + QStringLiteral(" to ") + m.hora,
                   QString(), QStringLiteral("System of Quopla - ") + site::host(), QString(), direitos, autoria});
}

QByteArray aberturahtml(const QString& estatus)
{
    const QString titulo = QStringLiteral("Report of reminders in HTML");
    // A byte-order mark, so that browsers read the report as UTF-8 whatever their default.
    return QByteArray("\xEF\xBB\xBF") + linhas({QStringLiteral("<html>"), QStringLiteral("<head>"),
                                                QStringLiteral("<title>") + titulo + QStringLiteral("</title>"),
                                                QStringLiteral("<center><b>") + titulo + QStringLiteral("</b><br>") +
                                                    estatus.toHtmlEscaped() + QStringLiteral("</center>"),
                                                QStringLiteral("<br>")});
}

QByteArray fechamentohtml()
{
    const momento m = agora();
    return linhas({QStringLiteral("<br><center>"),
                   QStringLiteral("Created ") + m.data.toHtmlEscaped() + QStringLiteral(" to ") +
                       m.hora.toHtmlEscaped() + QStringLiteral("<br>"),
                   QStringLiteral("<br>"),
                   QStringLiteral("<b>System of Quopla</b> - <a href='") + site::endereco().toHtmlEscaped() +
                       QStringLiteral("'>") + site::host().toHtmlEscaped() + QStringLiteral("</a>"),
                   QStringLiteral("<br><br>"),
                   direitos.toHtmlEscaped() + QStringLiteral("<br>") + autoria.toHtmlEscaped(),
                   QStringLiteral("</center></font></p>")});
}

void salvar(janelaprincipal& principal, formato tipo)
{
    const bool html = tipo == formato::html;
    nomedialogo = dialogoarquivo::salvar(
        principal.janela(), html ? QStringLiteral("To save reports in HTML") : QStringLiteral("To save report in TXT"),
        html ? QStringLiteral("Files HTML (*.html)|*.html") : QStringLiteral("Files of text (*.txt)|*.txt"),
        nomedialogo, pastainicial());
    if (nomedialogo.isEmpty())
        return;
    const QString nome = nomedialogo;

    QProgressBar* barra = principal.barraprogresso();
    c_relatorios relatorio;
    relatorio.Progresbar(acompanharbarra(barra));
    // The exporter counts in percents; the bar still holds the range of the last load of the list.
    barra->setRange(0, 100);
    barra->setValue(0);
    barra->show();

    // The report is written beside its final name and put in place only when complete, so a failed save
    // never destroys a file already there; a device or a pipe chosen as the file is written as it is.
    // Unbuffered, so that every write reports at once how much of it reached the file.
    destinosaida destino(nome);
    bool salvo = false;
    QString motivo;
    if (destino.abrir(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        QIODevice& arquivo = destino.dispositivo();
        const QString estatus = principal.descricaolista();
        const fontelista& lista = *principal.lstlista()->modelo();
        bool completo = escrevertudo(arquivo, html ? aberturahtml(estatus) : aberturatexto(estatus));
        relatorio.definirsaida(&arquivo);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (html)
            relatorio.Exportar_listaparaHTML(lista);
        else
            relatorio.Exportar_listaparaTXT(lista, true);
        QGuiApplication::restoreOverrideCursor();
        relatorio.definirsaida(nullptr);
        completo = relatorio.escritacompleta() && completo;
        completo = escrevertudo(arquivo, html ? fechamentohtml() : fechamentotexto()) && completo;
        if (!completo) {
            motivo = destino.motivo();
            destino.cancelar();
        }
        salvo = destino.concluir();
    }
    if (!salvo && motivo.isEmpty())
        motivo = destino.motivo();

    if (salvo) {
        configuracoes::gravar(secaorelatorios, chavepasta, QFileInfo(nome).absolutePath());
        if (mensagem::perguntar(principal.janela(), QStringLiteral("Visualizar"),
                                QStringLiteral("The data had been safe successfully for archive, desire to open "
                                               "the archive now?")) == mensagem::Resposta::Sim &&
            !abrirarquivo(nome, principal.janela()))
            mensagem::mostrar(principal.janela(), mensagem::Icone::Critico, QStringLiteral("Erro"),
                              QStringLiteral("The report was saved in the file ") + QDir::toNativeSeparators(nome) +
                                  QStringLiteral(", but no program could be started to open it."));
    } else {
        mensagem::mostrar(principal.janela(), mensagem::Icone::Critico, QStringLiteral("Erro"),
                          QStringLiteral("The report could not be saved in the file ") +
                              QDir::toNativeSeparators(nome) + QStringLiteral(": ") + motivo);
    }

    barra->hide();
    nomedialogo.clear();
}

// Lines of text on the printer, top to bottom, starting a new page whenever the next line would not fit.
class folha {
public:
    folha(QPainter& pintor, QPrinter& impressora) : m_pintor(pintor), m_impressora(impressora)
    {
        m_fonte = pintor.font();
        // Keeps every character a glyph of its own, so what is printed reads back as it was written.
        m_fonte.setStyleStrategy(QFont::StyleStrategy(m_fonte.styleStrategy() | QFont::PreferNoShaping));
    }

    void tamanho(int pontos)
    {
        m_fonte.setPointSize(pontos);
        m_pintor.setFont(m_fonte);
    }

    // A line: the label at the left margin and, when given, the value at the twentieth character column.
    bool linha(const QString& rotulo = QString(), const QString& valor = QString())
    {
        const QFontMetrics medidas = m_pintor.fontMetrics();
        if (m_y > 0 && m_y + medidas.height() > m_impressora.height()) {
            if (!m_impressora.newPage())
                return false;
            m_y = 0;
        }
        const int base = m_y + medidas.ascent();
        if (!rotulo.isEmpty())
            m_pintor.drawText(0, base, rotulo);
        if (!valor.isEmpty())
            m_pintor.drawText(19 * medidas.averageCharWidth(), base, valor);
        impressora::anotar({m_pintor.font().pointSize(), rotulo, valor});
        m_y += medidas.lineSpacing();
        return m_impressora.printerState() != QPrinter::Error;
    }

private:
    QPainter& m_pintor;
    QPrinter& m_impressora;
    QFont m_fonte;
    int m_y = 0;
};

bool imprimirlista(QPrinter& impressora, janelaprincipal& principal)
{
    QPainter pintor;
    if (!pintor.begin(&impressora))
        return false;
    folha f(pintor, impressora);
    listalembretes* lista = principal.lstlista();
    const fontelista& fonte = *lista->modelo();

    const auto falhou = [&] {
        // What was already written is discarded rather than printed half.
        impressora.abort();
        pintor.end();
        return false;
    };

    f.tamanho(13);
    if (!f.linha() || !f.linha(QStringLiteral("System of Quopla")) || !f.linha(principal.descricaolista()) ||
        !f.linha(QString(87, QLatin1Char('_'))) || !f.linha())
        return falhou();

    f.tamanho(12);
    const QString hifens(150, QLatin1Char('-'));
    const int total = fonte.linhas();
    for (int r = 0; r < total; ++r) {
        lista->selecionarlinha(r);
        const int s = lista->linhaselecionada() + 1;
        if (!f.linha(QStringLiteral("Date: "), fonte.texto(s)) ||
            !f.linha(QStringLiteral("Heading: "), fonte.subitem(s, 1)) ||
            !f.linha(QStringLiteral("Remaining days: "), fonte.subitem(s, 2)) || !f.linha(hifens))
            return falhou();
    }

    f.tamanho(13);
    const momento m = agora();
    if (!f.linha(QStringLiteral("Created ") + m.data + QStringLiteral(" às ") + m.hora) || !f.linha() ||
        !f.linha(QStringLiteral("System of Quopla  -  ") + site::dominio()) || !f.linha() || !f.linha(direitos) ||
        !f.linha(autoria))
        return falhou();

    return pintor.end() && impressora.printerState() != QPrinter::Error;
}

} // namespace

c_relatorios::acompanhamento acompanharbarra(QProgressBar* barra)
{
    QPointer<QProgressBar> alvo(barra);
    QElapsedTimer ritmo; // since the bar was last painted
    int anterior = -1;
    return [alvo, ritmo, anterior](int valor) mutable {
        if (!alvo)
            return;
        // Every value reaches the bar, but the bar paints itself at once on each one, and a hundred synchronous
        // repaints cost more than writing a long list. Between two paints some tens of milliseconds apart the
        // value is set with painting held; the first value of an export (one lower than the last seen) and
        // the last are always painted.
        const bool pintar =
            valor == 100 || valor <= anterior || !ritmo.isValid() || ritmo.elapsed() >= intervalopintura;
        anterior = valor;
        if (pintar) {
            alvo->setValue(valor);
            ritmo.start();
            return;
        }
        alvo->setUpdatesEnabled(false);
        alvo->setValue(valor);
        alvo->setUpdatesEnabled(true);
    };
}

void salvartxt(janelaprincipal& principal)
{
    salvar(principal, formato::texto);
}

void salvarhtml(janelaprincipal& principal)
{
    salvar(principal, formato::html);
}

void imprimir(janelaprincipal& principal)
{
    const std::unique_ptr<QPrinter> dispositivo = impressora::padrao();
    if (!dispositivo || !imprimirlista(*dispositivo, principal))
        mensagem::mostrar(principal.janela(), mensagem::Icone::Critico, QStringLiteral("Erro"),
                          QStringLiteral("An error when trying occurred to print, it verifies if the printer on "
                                         "and is connected to the computer!"));
}

} // namespace comandosrelatorio
