#include "editor/caixadescricao.h"

#include <QTextDocument>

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

void caixadescricao::setText(const QString& texto)
{
    setPlainText(texto);
    m_original = texto;
    m_originaleditor = textoeditor();
}
