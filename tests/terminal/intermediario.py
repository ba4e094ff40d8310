#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A forwarding proxy in front of a CalDAV server that answers WebDAV sync (REPORT sync-collection) as a server
# without it does and passes every other request through, keeping each connection alive as the client does. It
# writes "pronto PORT" once it listens, and logs one line per request: the method (and the kind of report) and the
# status answered.
#
#   intermediario.py SERVER-PORT REFUSAL LOG
#
# REFUSAL: valid-sync-token or supported-report (403 with that DAV:error), not-implemented (501).
import http.client
import http.server
import sys

porta_servidor = int(sys.argv[1])
recusa = sys.argv[2]
registro = open(sys.argv[3], "a", buffering=1)


def erro_dav(nome):
    return ('<?xml version="1.0" encoding="utf-8"?>\n<D:error xmlns:D="DAV:"><D:%s/></D:error>' % nome).encode()


RECUSAS = {
    "valid-sync-token": (403, erro_dav("valid-sync-token")),
    "supported-report": (403, erro_dav("supported-report")),
    "not-implemented": (501, b""),
}
# Hop-by-hop headers, and the length, which is set anew.
SALTO = {"connection", "keep-alive", "transfer-encoding", "content-length", "proxy-connection", "te", "upgrade"}
RELATORIOS = (b"sync-collection", b"calendar-multiget", b"calendar-query", b"free-busy-query")


class Encaminhador(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def setup(self):
        super().setup()
        self.servidor = http.client.HTTPConnection("127.0.0.1", porta_servidor, timeout=60)

    def responder(self, status, cabecalhos, corpo):
        self.send_response(status)
        for nome, valor in cabecalhos:
            self.send_header(nome, valor)
        self.send_header("Content-Length", str(len(corpo)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(corpo)

    def encaminhar(self):
        tamanho = int(self.headers.get("Content-Length") or 0)
        corpo = self.rfile.read(tamanho) if tamanho else b""
        tipo = self.command
        if self.command == "REPORT":
            tipo += "".join(" " + r.decode() for r in RELATORIOS if r in corpo[:400])
        if self.command == "REPORT" and b"sync-collection" in corpo:
            status, texto = RECUSAS[recusa]
            self.responder(status, [("Content-Type", "application/xml; charset=utf-8")] if texto else [], texto)
        else:
            cabecalhos = {n: v for n, v in self.headers.items() if n.lower() not in SALTO}
            self.servidor.request(self.command, self.path, body=corpo if corpo else None, headers=cabecalhos)
            r = self.servidor.getresponse()
            resposta = r.read()
            status = r.status
            self.responder(status, [(n, v) for n, v in r.getheaders() if n.lower() not in SALTO], resposta)
        registro.write("%s %d\n" % (tipo, status))

    def __getattr__(self, nome):
        if nome.startswith("do_"):
            return self.encaminhar
        raise AttributeError(nome)


servidor = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Encaminhador)
print("pronto", servidor.server_address[1], flush=True)
servidor.serve_forever()
