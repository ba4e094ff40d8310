#include "store/datas.h"

namespace {

// Lists format a date per row and per report line, so the texts are built by hand rather than through arg().
void digitos(QChar*& p, int n, int largura)
{
    for (int i = largura - 1; i >= 0; --i) {
        p[i] = QChar(u'0' + n % 10);
        n /= 10;
    }
    p += largura;
}

QString montar(int primeiro, int largura1, int meio, int ultimo, int largura3)
{
    if (primeiro < 0 || ultimo < 0 || primeiro > 9999 || ultimo > 9999) // years no one types; keep them exact
        return QStringLiteral("%1/%2/%3")
            .arg(primeiro, largura1, 10, QLatin1Char('0'))
            .arg(meio, 2, 10, QLatin1Char('0'))
            .arg(ultimo, largura3, 10, QLatin1Char('0'));
    QString t(largura1 + 2 + 2 + largura3, Qt::Uninitialized);
    QChar* p = t.data();
    digitos(p, primeiro, largura1);
    *p++ = QLatin1Char('/');
    digitos(p, meio, 2);
    *p++ = QLatin1Char('/');
    digitos(p, ultimo, largura3);
    return t;
}

// Parses a run of ASCII digits of length min..max starting at i; returns -1 when there is none.
int numero(const QString& t, qsizetype& i, int min, int max)
{
    int valor = 0;
    int lidos = 0;
    while (i < t.size() && lidos < max && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
        valor = valor * 10 + (t[i].unicode() - '0');
        ++i;
        ++lidos;
    }
    return lidos >= min ? valor : -1;
}

bool barra(const QString& t, qsizetype& i)
{
    if (i < t.size() && t[i] == QLatin1Char('/')) {
        ++i;
        return true;
    }
    return false;
}

} // namespace

namespace datas {

QString textoexibicao(const QDate& dia)
{
    if (!dia.isValid())
        return QString();
    int a, m, d;
    dia.getDate(&a, &m, &d);
    return montar(d, 2, m, a, 4);
}

QString textoarmazenado(const QDate& dia)
{
    if (!dia.isValid())
        return QString();
    int a, m, d;
    dia.getDate(&a, &m, &d);
    return montar(a, 4, m, d, 2);
}

QDate lerexibicao(const QString& texto)
{
    const QString t = texto.trimmed();
    qsizetype i = 0;
    const int d = numero(t, i, 1, 2);
    if (d < 0 || !barra(t, i))
        return QDate();
    const int m = numero(t, i, 1, 2);
    if (m < 0 || !barra(t, i))
        return QDate();
    const int a = numero(t, i, 4, 4);
    if (a < 1 || i != t.size())
        return QDate();
    return QDate(a, m, d); // invalid for impossible days; never rolled over
}

QDate lerarmazenado(const QString& texto)
{
    if (texto.size() != 10 || texto[4] != QLatin1Char('/') || texto[7] != QLatin1Char('/'))
        return QDate();
    qsizetype i = 0;
    const int a = numero(texto, i, 4, 4);
    ++i;
    const int m = numero(texto, i, 2, 2);
    ++i;
    const int d = numero(texto, i, 2, 2);
    if (a < 1 || m < 0 || d < 0)
        return QDate();
    return QDate(a, m, d);
}

QString contagemdias(qint64 dias)
{
    return QString::number(dias) + QStringLiteral(" Days");
}

} // namespace datas
