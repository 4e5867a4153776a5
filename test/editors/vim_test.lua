-- The Vim syntax of editors/vim in Neovim, headless: every byte of every
-- case must get the class the core gives it, but where a named exception
-- says otherwise. A byte's class is the syntax group at it, followed along
-- its links to the group of a class.
-- usage: ZQDC_EDITORS=DIR ZQDC_CASES=FILE nvim --headless --clean -c "luafile vim_test.lua"
vim.opt.runtimepath:prepend(vim.env.ZQDC_EDITORS)
vim.cmd('syntax on')
vim.cmd('runtime! ftdetect/zqdmml.vim')
-- the CRs stay in the lines, as in a file whose line ends are mixed
vim.opt.fileformats = 'unix'

local letters = {
  zqdTitle = 't', zqdTimerB = 'b', zqdPartLetter = 'P', zqdNote = 'n', zqdLength = 'L',
  zqdCommand = 'k', zqdNumber = '#', zqdComment = ';', zqdPassedOver = '.',
  [''] = ' ', zqdCarriageReturn = ' ',
}
local found = {}
local function class_of(group)
  if found[group] == nil then
    local name = group
    while letters[name] == nil do
      name = vim.fn.execute('highlight ' .. name):match('links to (%S+)')
      if not name then break end
    end
    found[group] = name and letters[name] or '?'
  end
  return found[group]
end

-- each source written to a file and opened, as Vim reads a NUL from a file
local function classes(lines, number)
  local name = string.format('case%d.mml', number)
  local file = io.open(name, 'wb')
  file:write(table.concat(lines, '\n') .. '\n')
  file:close()
  local previous = vim.api.nvim_get_current_buf()
  vim.cmd('edit ' .. name)
  -- the first file takes over the empty buffer Neovim started with
  if previous ~= vim.api.nvim_get_current_buf() then vim.api.nvim_buf_delete(previous, { force = true }) end
  -- Neovim guesses some sources' file type from their first line
  if vim.bo.filetype ~= 'zqdmml' then vim.bo.filetype = 'zqdmml' end
  os.remove(name)
  local out = {}
  for l, text in ipairs(lines) do
    local line = {}
    for column = 1, #text do
      line[column] = class_of(vim.fn.synIDattr(vim.fn.synID(l, column, 1), 'name'))
    end
    out[l] = table.concat(line)
  end
  return out
end

local file = io.open(vim.env.ZQDC_CASES, 'rb')
local cases = vim.json.decode(file:read('*a')).cases
file:close()
local failures = {}
local exceptions = {}
for number, case in ipairs(cases) do
  local got = classes(case.lines, number)
  local want = case.grammars or case.expected
  if case.exception then exceptions[case.exception] = true end
  for i, line in ipairs(want) do
    if got[i] ~= line then
      table.insert(failures, string.format('%s, line %d %q:\n    expected %q\n    got      %q',
        case.name, i, case.lines[i], line, got[i]))
    end
  end
  if case.exception and vim.deep_equal(want, case.expected) then
    table.insert(failures, case.name .. ': the exception ' .. case.exception .. ' shows no difference from the core')
  end
end

if #failures > 0 then
  io.stderr:write(table.concat(vim.list_slice(failures, 1, 30), '\n') .. '\n' .. #failures .. ' failures\n')
  vim.cmd('cquit 1')
end
io.stdout:write(string.format('vim: %d sources as the core classes them, exceptions: %s\n', #cases,
  table.concat(vim.tbl_keys(exceptions), ', ')))
vim.cmd('qall!')
