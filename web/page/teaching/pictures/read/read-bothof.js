// bothof: A, B and their intersection, pass by pass.
export { readSetPasses as read, recognisesSetPasses as recognises } from '../set-passes.js';
export const picture = 'venn';
export const shades = ['intersection'];
