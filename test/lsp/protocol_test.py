#!/usr/bin/python3
"""zqdc-lsp at the protocol level: the messages a client sends, the replies
and notifications it must get, and the bad input it must survive.

usage: protocol_test.py PATH/TO/zqdc-lsp"""
import json
import subprocess
import sys

server_path = sys.argv[1]
failures = []


def check(name, actual, expected):
    if actual != expected:
        failures.append(f"{name}:\n  expected {expected!r}\n  actual   {actual!r}")


class Client:
    def __init__(self, utf8=False):
        self.process = subprocess.Popen([server_path], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.next_id = 1
        general = {"positionEncodings": ["utf-8", "utf-16"]} if utf8 else {}
        self.capabilities = self.request("initialize", {"capabilities": {"general": general}})
        self.notify("initialized", {})

    def send_raw(self, body):
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.process.stdin.flush()

    def send(self, message):
        self.send_raw(json.dumps(message).encode())

    def read(self):
        length = None
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise EOFError("the server closed its output")
            line = line.strip()
            if not line:
                break
            name, _, value = line.partition(b":")
            if name.lower() == b"content-length":
                length = int(value)
        return json.loads(self.process.stdout.read(length))

    def request(self, method, params):
        request_id = self.next_id
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": request_id, "method": method, "params": params})
        while True:
            message = self.read()
            if message.get("id") == request_id:
                return message

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def diagnostics(self):
        while True:
            message = self.read()
            if message.get("method") == "textDocument/publishDiagnostics":
                return message["params"]

    def close(self):
        self.request("shutdown", None)
        self.notify("exit", None)
        return self.process.wait(timeout=10)


def ranges(diagnostics):
    return [(d["code"], d["severity"], d["range"]["start"]["line"], d["range"]["start"]["character"],
             d["range"]["end"]["character"]) for d in diagnostics["diagnostics"]]


URI = "file:///song.mml"

# capabilities, and UTF-16 when the client offers nothing else
client = Client()
caps = client.capabilities["result"]["capabilities"]
check("encoding without an offer", caps["positionEncoding"], "utf-16")
check("incremental sync", caps["textDocumentSync"]["change"], 2)
legend = caps["semanticTokensProvider"]["legend"]["tokenTypes"]

# a source with an error: one diagnostic, on its line, 0-based; a number
# missing at the end of a line is an empty range there
client.notify("textDocument/didOpen", {"textDocument": {
    "uri": URI, "languageId": "zqdmml", "version": 1, "text": "Song\n200\nAcde\nB t\n"}})
published = client.diagnostics()
check("open: the warning and the error", ranges(published),
      [("column-two", 2, 2, 1, 2), ("missing-number", 1, 3, 3, 3)])
# the message reads as zqdc's: a part line names its part itself
check("open: the message as zqdc gives it", published["diagnostics"][1]["message"],
      "'t' needs a number of 1 to 3 digits, found end of line")

# an error on a line for every part names the part whose pass met it
client.notify("textDocument/didChange", {"textDocument": {"uri": URI, "version": 2}, "contentChanges": [
    {"text": "Song\n200\nc t\n"}]})
check("a line for every part: the part in the message", client.diagnostics()["diagnostics"][0]["message"],
      "'t' needs a number of 1 to 3 digits, found end of line (part A)")
client.notify("textDocument/didChange", {"textDocument": {"uri": URI, "version": 2}, "contentChanges": [
    {"text": "Song\n200\nAcde\nB t\n"}]})
client.diagnostics()

# an incremental change: "B t" becomes "B t120", the error goes
client.notify("textDocument/didChange", {"textDocument": {"uri": URI, "version": 2}, "contentChanges": [
    {"range": {"start": {"line": 3, "character": 3}, "end": {"line": 3, "character": 3}}, "text": "120"}]})
check("change: only the warning is left", ranges(client.diagnostics()), [("column-two", 2, 2, 1, 2)])

# hover on the d of "Acde": what it writes in part A
hover = client.request("textDocument/hover", {"textDocument": {"uri": URI}, "position": {"line": 2, "character": 2}})
value = hover["result"]["contents"]["value"]
check("hover: the note and its record", "**part A**: note o4 d 24 ticks (4), 1 beat" in value, True)
check("hover: octave and default length", "octave 4, default length 24 ticks (l4)" in value, True)
check("hover on nothing", client.request("textDocument/hover", {
    "textDocument": {"uri": URI}, "position": {"line": 0, "character": 0}})["result"], None)

# semantic tokens: the c in column 2 is passed over, so greyed as "ignored"
data = client.request("textDocument/semanticTokens/full", {"textDocument": {"uri": URI}})["result"]["data"]
tokens, line, start = [], 0, 0
for i in range(0, len(data), 5):
    line += data[i]
    start = data[i + 1] if data[i] else start + data[i + 1]
    tokens.append((line, start, data[i + 2], legend[data[i + 3]]))
check("tokens of Acde", [t for t in tokens if t[0] == 2],
      [(2, 0, 1, "namespace"), (2, 1, 1, "ignored"), (2, 2, 1, "enumMember"), (2, 3, 1, "enumMember")])
check("tokens of B t120", [t for t in tokens if t[0] == 3],
      [(3, 0, 1, "namespace"), (3, 2, 1, "keyword"), (3, 3, 3, "number")])

# document symbols: the parts, each with its lines
symbols = client.request("textDocument/documentSymbol", {"textDocument": {"uri": URI}})["result"]
check("symbols", [(s["name"], [c["name"] for c in s["children"]]) for s in symbols],
      [("part A", ["line 3"]), ("part B", ["line 4"])])

# the quick fix for column two: a blank after the part letter
actions = client.request("textDocument/codeAction", {"textDocument": {"uri": URI}, "range": {
    "start": {"line": 2, "character": 0}, "end": {"line": 2, "character": 4}}, "context": {"diagnostics": []}})
edit = actions["result"][0]["edit"]["changes"][URI][0]
check("quick fix", (edit["range"]["start"], edit["newText"]), ({"line": 2, "character": 1}, " "))

# bad input: malformed JSON, an unknown method, a request before the document opens
client.send_raw(b"{not json")
check("malformed JSON", client.read()["error"]["code"], -32700)
check("unknown method", client.request("textDocument/frobnicate", {})["error"]["code"], -32601)
check("a document not open", client.request("textDocument/hover", {
    "textDocument": {"uri": "file:///other.mml"}, "position": {"line": 0, "character": 0}})["error"]["code"], -32803)
check("missing params", client.request("textDocument/hover", {})["error"]["code"], -32602)

# a huge document is not compiled, and says so
client.notify("textDocument/didOpen", {"textDocument": {
    "uri": "file:///huge.mml", "languageId": "zqdmml", "version": 1, "text": "T\n1\n" + ";" * (17 << 20)}})
check("huge document", [d["code"] for d in client.diagnostics()["diagnostics"]], ["document-too-large"])
check("huge document: requests refused", client.request("textDocument/semanticTokens/full", {
    "textDocument": {"uri": "file:///huge.mml"}})["error"]["code"], -32803)

# an editor is shown the first 1,000 of each code, then how many more there are
client.notify("textDocument/didOpen", {"textDocument": {
    "uri": "file:///many.mml", "languageId": "zqdmml", "version": 1, "text": "T\n1\n" + "K\n" * 1200}})
many = client.diagnostics()["diagnostics"]
check("many warnings: 1,000 and one more", [d["code"] for d in many], ["ignored-line"] * 1001)
check("many warnings: the count, at the first left out",
      (many[-1]["message"], many[-1]["range"]["start"]["line"]), ("and 200 more like this", 1002))
check("shutdown then exit: status 0", client.close(), 0)

# positions: UTF-8 where offered, UTF-16 otherwise, past a title that is no ASCII
for utf8, character in [(True, 5), (False, 4)]:
    client = Client(utf8=utf8)
    check("encoding offered", client.capabilities["result"]["capabilities"]["positionEncoding"],
          "utf-8" if utf8 else "utf-16")
    # "é" is 2 bytes and 1 UTF-16 unit: the end of "Aé t", where the number is missing
    client.notify("textDocument/didOpen", {"textDocument": {
        "uri": URI, "languageId": "zqdmml", "version": 1, "text": "Étude\n200\n; é𝄞\n\t\nAé t\n"}})
    published = client.diagnostics()
    check(f"column after non-ASCII ({'utf-8' if utf8 else 'utf-16'})", ranges(published),
          [("missing-number", 1, 4, character, character)])
    # the comment "; é𝄞": 8 bytes, or 5 UTF-16 units (𝄞 is a surrogate pair)
    data = client.request("textDocument/semanticTokens/full", {"textDocument": {"uri": URI}})["result"]["data"]
    check(f"a comment's length ({'utf-8' if utf8 else 'utf-16'})", data[10:13], [1, 0, 8 if utf8 else 5])
    client.close()

# a lone CR breaks the editor's line but not the compiler's
client = Client()
client.notify("textDocument/didOpen", {"textDocument": {
    "uri": URI, "languageId": "zqdmml", "version": 1, "text": "T\n200\n; a\rA t\n"}})
# the compiler sees "; aA t" on line 3, a comment; the editor sees "A t" on line 3
check("lone CR: a comment to the compiler", ranges(client.diagnostics()), [])
client.notify("textDocument/didChange", {"textDocument": {"uri": URI, "version": 2}, "contentChanges": [
    {"text": "T\n200\nA c\rt\n"}]})
# "A ct" to the compiler: the error at its column 5, which the editor has on line 3 at 1
check("lone CR: the place in the editor's lines", ranges(client.diagnostics()),
      [("missing-number", 1, 3, 1, 1)])
# the note after a lone CR starts on the editor's next line, not at the CR
client.notify("textDocument/didChange", {"textDocument": {"uri": URI, "version": 3}, "contentChanges": [
    {"text": "T\n200\nA c\rd\n"}]})
client.diagnostics()
data = client.request("textDocument/semanticTokens/full", {"textDocument": {"uri": URI}})["result"]["data"]
line = character = 0
placed = []
for i in range(0, len(data), 5):
    line += data[i]
    character = character + data[i + 1] if data[i] == 0 else data[i + 1]
    placed.append((line, character, data[i + 2]))
check("lone CR: the token after it on the next line", placed[-1], (3, 0, 1))
client.close()

# the end of input without exit, and a Content-Length over the cap
for name, data, message in [
        ("end of input", b"", "the input ended"),
        ("over the cap", b"Content-Length: 999999999999\r\n\r\n", "larger than the 64 MiB")]:
    done = subprocess.run([server_path], input=data, capture_output=True, timeout=10)
    check(f"{name}: status", done.returncode, 1)
    check(f"{name}: message", message in done.stderr.decode(), True)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("lsp protocol: all cases passed")
