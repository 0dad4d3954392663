// lackof: A and its complement within 1..25, pass by pass.
import { readSetPasses, recognisesSetPasses } from '../set-passes.js';

export const read = (text, options) => readSetPasses(text, options, false);
export const recognises = (facts, text) => recognisesSetPasses(facts, text, false);
export const picture = 'venn';
export const shades = ['complement'];
