-- zqdc-lsp driven by Neovim's own LSP client, headless: open a source with
-- an error and a warning and check where the diagnostics are; edit it and
-- check they follow; ask for a hover and check what it says.
-- usage: ZQDC_LSP=PATH ZQDC_SOURCE=FILE nvim --headless --clean -c "luafile nvim_test.lua"
local failures = {}
local function check(name, actual, expected)
  if not vim.deep_equal(actual, expected) then
    table.insert(failures, name .. ': expected ' .. vim.inspect(expected) .. ', got ' .. vim.inspect(actual))
  end
end

-- the editor files as a user installs them: file type, syntax, and the
-- snippet that starts the server
vim.opt.runtimepath:prepend(vim.env.ZQDC_EDITORS)
vim.cmd('filetype plugin on')
vim.cmd('syntax on')
require('zqdc').setup({ cmd = { vim.env.ZQDC_LSP } })
vim.cmd('runtime! ftdetect/zqdmml.vim')
vim.cmd('edit ' .. vim.fn.fnameescape(vim.env.ZQDC_SOURCE))
local buffer = vim.api.nvim_get_current_buf()
check('file type', vim.bo[buffer].filetype, 'zqdmml')
vim.wait(10000, function() return #vim.lsp.buf_get_clients(buffer) > 0 end, 20)
local client = next(vim.lsp.buf_get_clients(buffer))
check('the snippet started the server', client ~= nil, true)
check('syntax: the part letter', vim.fn.synIDattr(vim.fn.synID(3, 1, 1), 'name'), 'zqdPartLetter')

local function diagnostics()
  local found = {}
  for _, d in ipairs(vim.diagnostic.get(buffer)) do
    table.insert(found, { d.code or (d.user_data and d.user_data.lsp and d.user_data.lsp.code), d.severity, d.lnum, d.col, d.end_col })
  end
  table.sort(found, function(a, b) return a[3] < b[3] end)
  return found
end

local E, W = vim.diagnostic.severity.ERROR, vim.diagnostic.severity.WARN
vim.wait(10000, function() return #vim.diagnostic.get(buffer) >= 2 end, 20)
check('diagnostics on open', diagnostics(), { { 'column-two', W, 2, 1, 2 }, { 'missing-number', E, 3, 3, 3 } })

-- "B t" becomes "B t120": the error goes, the warning stays
vim.api.nvim_buf_set_lines(buffer, 3, 4, false, { 'B t120' })
vim.wait(10000, function() return #vim.diagnostic.get(buffer) == 1 end, 20)
check('diagnostics after the edit', diagnostics(), { { 'column-two', W, 2, 1, 2 } })

-- a new mistake typed on a new line
vim.api.nvim_buf_set_lines(buffer, 4, 4, false, { 'A c64' })
vim.wait(10000, function() return #vim.diagnostic.get(buffer) == 2 end, 20)
check('a warning typed in', diagnostics(), { { 'column-two', W, 2, 1, 2 }, { 'surplus-digit', W, 4, 4, 5 } })

local replies = vim.lsp.buf_request_sync(buffer, 'textDocument/hover', {
  textDocument = { uri = vim.uri_from_bufnr(buffer) },
  position = { line = 2, character = 2 },
}, 10000)
local text = ''
for _, reply in pairs(replies or {}) do
  if reply.result then text = reply.result.contents.value end
end
check('hover names the part and the note', text:find('**part A**: note o4 d 24 ticks (4), 1 beat', 1, true) ~= nil, true)
check('hover gives the octave and default length', text:find('octave 4, default length 24 ticks (l4)', 1, true) ~= nil, true)

if client then vim.lsp.stop_client(client) end
if #failures > 0 then
  io.stderr:write(table.concat(failures, '\n') .. '\n')
  vim.cmd('cquit 1')
end
io.stdout:write('neovim: all checks passed\n')
vim.cmd('qall!')
