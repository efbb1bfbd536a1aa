#!/usr/bin/env python3
"""A local RFC 3161 time-stamp server for the release tests, answering with
`openssl ts -reply` and the throwaway time-stamping certificate that
make-test-certificate.sh made. Listens on a free port of 127.0.0.1 and
writes its URL to <url file> once it is ready.

    time-stamp-server.py <certificate dir> <url file>
"""
import http.server
import os
import subprocess
import sys
import tempfile

certificates, url_file = sys.argv[1], sys.argv[2]


class TimeStampHandler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with tempfile.TemporaryDirectory() as work:
            query_file = os.path.join(work, "query.tsq")
            reply_file = os.path.join(work, "reply.tsr")
            with open(query_file, "wb") as f:
                f.write(query)
            made = subprocess.run(
                ["openssl", "ts", "-reply", "-config", os.path.join(certificates, "tsa.cnf"),
                 "-queryfile", query_file, "-out", reply_file],
                capture_output=True)
            if made.returncode != 0:
                sys.stderr.write(made.stderr.decode(errors="replace"))
                self.send_error(500)
                return
            with open(reply_file, "rb") as f:
                reply = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)


server = http.server.HTTPServer(("127.0.0.1", 0), TimeStampHandler)
with open(url_file + ".new", "w") as f:
    f.write("http://127.0.0.1:%d/\n" % server.server_address[1])
os.replace(url_file + ".new", url_file)
server.serve_forever()
