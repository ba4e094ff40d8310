// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop notification service for the tests: it owns org.freedesktop.Notifications on the session bus it is
// given (the test's private bus), prints "pronto" once it does, and then one JSON line per Notify call.
// Argument: the capabilities it advertises, comma-separated.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>
#include <cstdio>

// The class info sets the D-Bus interface name under which the slots are exported; without it Qt
// would derive one from the class name.
class servidor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit servidor(QStringList capacidades) : m_capacidades(std::move(capacidades)) {}

public slots:
    QStringList GetCapabilities() { return m_capacidades; }

    // The parameter types and their order make up the D-Bus signature, so changing one would stop
    // callers of the standard Notify from reaching this slot.
    uint Notify(const QString& aplicativo, uint substitui, const QString& icone, const QString& resumo,
                const QString& corpo, const QStringList& acoes, const QVariantMap& dicas, int expira)
    {
        // replaces_id is widened to qint64 because QJsonValue has no constructor for uint and the
        // call would be ambiguous.
        const QJsonObject o{{QStringLiteral("app_name"), aplicativo},
                            {QStringLiteral("replaces_id"), qint64(substitui)},
                            {QStringLiteral("app_icon"), icone},
                            {QStringLiteral("summary"), resumo},
                            {QStringLiteral("body"), corpo},
                            {QStringLiteral("actions"), QJsonValue::fromVariant(acoes)},
                            {QStringLiteral("hints"), QJsonObject::fromVariantMap(dicas)},
                            {QStringLiteral("expire_timeout"), expira}};
        dizer(QJsonDocument(o).toJson(QJsonDocument::Compact));
        // Identifiers start at 1, and a call that replaces another also gets a new one.
        return ++m_ultimo;
    }

    void CloseNotification(uint) {}

    // The returned string is the first D-Bus output and the three references follow it in this
    // order.
    QString GetServerInformation(QString& fornecedor, QString& versao, QString& versaoprotocolo)
    {
        fornecedor = QStringLiteral("Quopla tests");
        versao = QStringLiteral("1");
        versaoprotocolo = QStringLiteral("1.2");
        return QStringLiteral("servidornotificacoes");
    }

public:
    static void dizer(const QByteArray& linha)
    {
        std::fwrite(linha.constData(), 1, size_t(linha.size()), stdout);
        std::fputc('\n', stdout);
        // Standard output to a pipe is buffered in blocks, so without the flush a line could be
        // lost when SIGTERM ends the process.
        std::fflush(stdout);
    }

private:
    QStringList m_capacidades;
    uint m_ultimo = 0;
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // "body,body-markup" gives two capabilities; a missing or empty argument gives none.
    servidor s(app.arguments().value(1).split(QLatin1Char(','), Qt::SkipEmptyParts));
    QDBusConnection barramento = QDBusConnection::sessionBus();
    // The object is registered before the name, so whoever sees the name owned also finds the
    // object.
    if (!barramento.isConnected() ||
        !barramento.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &s,
                                   QDBusConnection::ExportAllSlots) ||
        !barramento.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "servidornotificacoes: %s\n", qPrintable(barramento.lastError().message()));
        return 1;
    }
    servidor::dizer("pronto");
    return app.exec();
}

#include "servidornotificacoes.moc"
