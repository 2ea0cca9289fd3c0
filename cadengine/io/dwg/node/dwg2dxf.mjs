// Converts one DWG drawing to ASCII DXF for the engine:
//   node --liftoff-only dwg2dxf.mjs DRAWING.dwg OUTPUT.dxf
// The exit code tells the engine why a conversion failed; the last
// "dwg2dxf:" line on standard error says more.
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { LibreDwg } from '@mlightcad/libredwg-web';
import { DxfWriter } from './dxfwriter.mjs';

const Exit = { Failed: 1, Usage: 2, Unsupported: 3, Damaged: 4, NotDwg: 5 };

const VERSIONS = {
  'AC1.40': 'R1.4', 'AC1.50': 'R2.0', 'AC2.10': 'R2.10', AC1001: 'R2.5', AC1002: 'R2.6', AC1003: 'R2.6',
  AC1004: 'R9', AC1006: 'R10', AC1009: 'R11/R12', AC1012: 'R13', AC1014: 'R14', AC1015: 'AutoCAD 2000',
  AC1018: 'AutoCAD 2004', AC1021: 'AutoCAD 2007', AC1024: 'AutoCAD 2010', AC1027: 'AutoCAD 2013',
  AC1032: 'AutoCAD 2018',
};
// From R13 on, libredwg's own DXF writer fails on some drawings, so the
// database is written instead; before R13 the database loses block names.
const PRE_R13 = /^AC(1\.|2\.|100)/;
// libredwg's error bits from "classes not found" upwards mean the drawing could not be read.
const CRITICAL = 128;

function fail(code, message) {
  process.stderr.write(`dwg2dxf: ${message}\n`);
  process.exit(code);
}

// libredwg reports on the console; standard output is not ours to fill.
console.log = console.info = console.warn = (...args) => process.stderr.write(`${args.join(' ')}\n`);

async function library() {
  const entry = createRequire(import.meta.url).resolve('@mlightcad/libredwg-web');
  return LibreDwg.create(path.join(path.dirname(entry), '..', 'wasm'));
}

async function fromDatabase(bytes) {
  const lib = await library();
  lib.FS.writeFile('in.dwg', bytes);
  const result = lib.dwg_read_file('in.dwg');
  lib.FS.unlink('in.dwg');
  if (!result.data || result.error >= CRITICAL)
    throw new Error(`libredwg error ${result.error}`);
  const database = lib.convert(result.data);
  lib.dwg_free(result.data);
  // A cut-off AutoCAD 2007 file reads with only a warning, and empty.
  const blocks = database.tables?.BLOCK_RECORD?.entries ?? [];
  if (result.error && !database.entities?.length && blocks.every((block) => !block.entities?.length))
    throw new Error(`libredwg error ${result.error} and nothing read`);
  const writer = new DxfWriter(database);
  const dxf = writer.write();
  if (writer.skipped.size)
    process.stderr.write(`left out: ${[...writer.skipped].map(([k, n]) => `${n} ${k}`).join(', ')}\n`);
  return Buffer.from(dxf, 'latin1');
}

async function fromLibreDwgWriter(bytes) {
  const lib = await library();
  const dxf = lib.dwg_write_dxf(bytes);
  if (!dxf) throw new Error('libredwg could not write the DXF');
  return dxf;
}

async function convert(bytes, version) {
  const tries = PRE_R13.test(version) ? [fromLibreDwgWriter, fromDatabase] : [fromDatabase, fromLibreDwgWriter];
  const problems = [];
  for (const attempt of tries) {
    try {
      return await attempt(bytes);
    } catch (error) {
      problems.push(error.message ?? String(error));
    }
  }
  fail(Exit.Damaged, `the drawing is damaged or incomplete (${problems.join('; ')})`);
}

const [input, output] = process.argv.slice(2);
if (!input || !output) fail(Exit.Usage, 'usage: dwg2dxf.mjs DRAWING.dwg OUTPUT.dxf');
let bytes;
try {
  bytes = readFileSync(input);
} catch (error) {
  fail(Exit.Failed, `cannot read ${input}: ${error.message}`);
}
const version = bytes.subarray(0, 6).toString('latin1');
if (!/^AC[0-9.]{4}$/.test(version)) fail(Exit.NotDwg, 'not a DWG drawing');
if (!VERSIONS[version]) fail(Exit.Unsupported, `DWG version ${version} is not supported (R1.4 to AutoCAD 2018 are)`);
const dxf = await convert(new Uint8Array(bytes), version);
try {
  writeFileSync(output, dxf);
} catch (error) {
  fail(Exit.Failed, `cannot write ${output}: ${error.message}`);
}
process.stderr.write(`dwg2dxf: ${VERSIONS[version]} drawing converted\n`);
