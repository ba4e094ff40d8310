// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/caixadescricao.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The document turns CR LF, a lone CR and a lone LF alike into one block break.
QString quebrasnormais(QString texto)
{
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    texto.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    texto.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return texto;
}

// Word wrapping measures a whole run of text that has no place to break before it falls back to breaking
// anywhere, and does so again on every line the run fills: a megabyte without a space took minutes to lay out.
// A run longer than this can never fit on a line of the box, so a text holding one is broken anywhere from
// the start. The spaces that join words (no-break, figure, narrow no-break) give no place to break.
constexpr qsizetype corridamaxima = 200;

bool temcorridalonga(QStringView texto)
{
    qsizetype corrida = 0;
    for (const QChar c : texto) {
        if (c.isSpace() && c != QChar(0x00A0) && c != QChar(0x2007) && c != QChar(0x202F))
            corrida = 0;
        else if (++corrida > corridamaxima)
            return true;
    }
    return false;
}

} // namespace

caixadescricao::caixadescricao(QWidget* parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

QString caixadescricao::textoeditor() const
{
    // toRawText, unlike toPlainText, keeps non-breaking spaces as typed.
    return quebrasnormais(document()->toRawText());
}

QString caixadescricao::Text() const
{
    const QString atual = textoeditor();
    if (atual == m_originaleditor)
        return m_original;
    QString texto = atual;
    texto.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return texto;
}

bool caixadescricao::alterado() const
{
    return textoeditor() != m_originaleditor;
}

void caixadescricao::ajustarquebra(QStringView texto, bool substitui)
{
    QTextOption::WrapMode modo = wordWrapMode();
    if (temcorridalonga(texto))
        modo = QTextOption::WrapAnywhere;
    else if (substitui)
        modo = QTextOption::WrapAtWordBoundaryOrAnywhere;
    // Setting a mode lays the whole text out again, even the same mode.
    if (modo != wordWrapMode())
        setWordWrapMode(modo);
}

void caixadescricao::insertFromMimeData(const QMimeData* fonte)
{
    if (fonte && fonte->hasText())
        ajustarquebra(fonte->text(), false);
    QPlainTextEdit::insertFromMimeData(fonte);
}

void caixadescricao::setText(const QString& texto)
{
    ajustarquebra(texto, true);
    setPlainText(QString());
    // A paragraph's layout normally gives back its glyphs once it is laid out, and the first look at where the
    // cursor stands shapes the whole paragraph again: for a megabyte on one line, a second full pass. The first
    // paragraph, the only one a one-line text has, keeps them instead.
    QTextDocument* doc = document();
    doc->setUndoRedoEnabled(false);
    QTextCursor insercao(doc);
    insercao.beginEditBlock();
    doc->firstBlock().layout()->setCacheEnabled(true);
    insercao.insertText(texto);
    insercao.endEditBlock();
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    moveCursor(QTextCursor::Start);
    m_original = texto;
    m_originaleditor = textoeditor();
}
