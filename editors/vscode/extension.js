// Starts zqdc-lsp for MML sources: diagnostics as you type, hover, semantic
// highlighting, document symbols and the column-two quick fix.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const command = vscode.workspace.getConfiguration('zqdc').get('serverPath') || 'zqdc-lsp';
  client = new LanguageClient(
    'zqdc-lsp',
    'zqdc MML',
    { command },
    { documentSelector: [{ scheme: 'file', language: 'zqdmml' }, { scheme: 'untitled', language: 'zqdmml' }] },
  );
  context.subscriptions.push(client);
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
