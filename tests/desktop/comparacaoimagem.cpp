// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparacaoimagem.h"

#include "apoio/ambientenucleo.h"

#include <QDir>

namespace comparacaoimagem {

namespace {
// Largest gap allowed in each channel, on the 0 to 255 scale; a gap of exactly 48 still passes.
constexpr int tolerancia = 48;
// Inclusive lower limit: of 20000 pixels, up to 200 may differ.
constexpr double partenecessaria = 0.99;
} // namespace

double parecidos(const QImage& a, const QImage& b, int tolerancia)
{
    if (a.size() != b.size())
        return 0;
    // A common 32-bit layout lets each scan line be read as an array of QRgb. Alpha takes no part
    // in the comparison.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 iguais = 0;
    for (int l = 0; l < x.height(); ++l) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(l));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(l));
        for (int c = 0; c < x.width(); ++c)
            iguais += qAbs(qRed(p[c]) - qRed(q[c])) <= tolerancia && qAbs(qGreen(p[c]) - qGreen(q[c])) <= tolerancia &&
                      qAbs(qBlue(p[c]) - qBlue(q[c])) <= tolerancia;
    }
    return double(iguais) / (qint64(x.width()) * x.height());
}

bool parecida(const QImage& a, const QImage& b)
{
    return parecidos(a, b, tolerancia) >= partenecessaria;
}

QString referencias()
{
    return apoioteste::caminho("QUOPLA_REFERENCIAS");
}

bool atualizando()
{
    return qEnvironmentVariableIntValue("QUOPLA_ATUALIZAR_REFERENCIAS") == 1;
}

bool conferir(const QImage& vista, const QString& nome, QString& motivo)
{
    const QString arquivo = referencias() + QLatin1Char('/') + nome + QStringLiteral(".png");
    if (atualizando()) {
        if (QDir().mkpath(referencias()) && vista.save(arquivo))
            return true;
        motivo = QStringLiteral("cannot write ") + arquivo;
        return false;
    }
    // A file that is missing or cannot be decoded gives a null image.
    const QImage referencia(arquivo);
    if (referencia.isNull()) {
        motivo = QStringLiteral("no reference picture ") + arquivo;
        return false;
    }
    const double parte = parecidos(vista, referencia, tolerancia);
    if (parte >= partenecessaria)
        return true;
    const QString obtida = QDir::current().absoluteFilePath(nome + QStringLiteral("-obtida.png"));
    vista.save(obtida);
    motivo = QStringLiteral("%1% of the pixels match (size %2x%3 against %4x%5); this run's picture: %6")
                 .arg(parte * 100, 0, 'f', 2)
                 .arg(vista.width())
                 .arg(vista.height())
                 .arg(referencia.width())
                 .arg(referencia.height())
                 .arg(obtida);
    return false;
}

} // namespace comparacaoimagem
